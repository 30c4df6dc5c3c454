// Refusing "-!-" inside the fields of a task row.
#include "store/FieldSeparator.h"

#include "core/Prompt.h"

#include <QCoreApplication>

namespace skedo {
namespace {

// The texts, found by lupdate under the "FieldSeparator" context.
struct FieldSeparatorText {
    Q_DECLARE_TR_FUNCTIONS(FieldSeparator)
};

} // namespace

int fieldHoldingSeparator(const TaskRow& row)
{
    for (int field = 0; field < kFieldCount; ++field)
        if (row[static_cast<size_t>(field)].contains(kFieldSeparator))
            return field;
    return -1;
}

QString taskFieldName(int field)
{
    switch (field) {
    case Field::task:
        return FieldSeparatorText::tr("Task");
    case Field::runTaskOn:
        return FieldSeparatorText::tr("Computer Name of Remote Machine");
    case Field::requiredFiles:
        return FieldSeparatorText::tr("Files that must exist");
    case Field::arguments:
        return FieldSeparatorText::tr("Command Line Arguments");
    case Field::launchMessage:
        return FieldSeparatorText::tr("Launch email message");
    case Field::launchAddresses:
        return FieldSeparatorText::tr("Launch email addresses");
    case Field::description:
        return FieldSeparatorText::tr("Task Description or Comments");
    case Field::completeMessage:
        return FieldSeparatorText::tr("Completion email message");
    case Field::completeAddresses:
        return FieldSeparatorText::tr("Completion email addresses");
    default:
        return FieldSeparatorText::tr("field %1").arg(field);
    }
}

QString separatorRefusalText(int field)
{
    return FieldSeparatorText::tr("The task cannot be saved: the \"%1\" field cannot contain \"-!-\". "
                                  "Please change the \"%1\" field and then try again.")
        .arg(taskFieldName(field));
}

bool refuseFieldSeparator(const TaskRow& row)
{
    const int field = fieldHoldingSeparator(row);
    if (field < 0)
        return false;
    tell(PromptIcon::Exclamation, kProgramTitle, separatorRefusalText(field));
    return true;
}

} // namespace skedo
