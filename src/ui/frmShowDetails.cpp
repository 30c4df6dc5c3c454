// frmShowDetails: the lines of a task in their four groups, filled once from the row, and its next starts.
#include "ui/frmShowDetails.h"

#include "core/Blanks.h"
#include "store/TaskPolicies.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"
#include "ui/DetailsText.h"
#include "ui/GridText.h"
#include "ui/RecentRuns.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace skedo {
namespace {

constexpr int kNextStartCount = 5;

// A stored text, or its replacement when it is exactly the empty text (a text of blanks is shown).
QString orElse(const QString& text, const QString& replacement)
{
    return text.isEmpty() ? replacement : text;
}

QFrame* separator()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Task texts are shown as typed: never read as markup, and selectable for copying.
QLabel* valueLabel(const char* name)
{
    auto* value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    value->setMinimumWidth(260);
    value->setMaximumWidth(560);
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return value;
}

} // namespace

frmShowDetails::frmShowDetails(int row, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowDetails"));
    setWindowTitle(tr("Task Details"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    // The window takes the size of its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QGridLayout* task = addGroup(layout);
    lblTaskNum = addLine(task, 0, tr("Task Number:"), "lblTaskNum");
    lblTaskLocation = addLine(task, 1, tr("Task Location:"), "lblTaskLocation");
    lblRemote = addLine(task, 2, tr("Execute Task On:"), "lblRemote");
    lblDesc = addLine(task, 3, tr("Task Description:"), "lblDesc");
    lblStatus = addLine(task, 4, tr("Status:"), "lblStatus");
    // The schedule lines share the task lines' value column.
    task->addWidget(separator(), 5, 0, 1, 2);
    lblNextDate = addLine(task, 6, tr("Next Start Date:"), "lblNextDate");
    lblFreq = addLine(task, 7, tr("Frequency:"), "lblFreq");
    lblSkipHolidays = addLine(task, 8, tr("Skip Holidays:"), "lblSkipHolidays");
    layout->addWidget(separator());

    QGridLayout* conditions = addGroup(layout);
    lblFileExist = addLine(conditions, 0, tr("Execute Task Only If File(s) Exist:"), "lblFileExist");
    lblCmdArgs = addLine(conditions, 1, tr("Command Line Arguments:"), "lblCmdArgs");
    lblStopTask = addLine(conditions, 2, tr("Stop Task After:"), "lblStopTask");
    lblPolicies = addLine(conditions, 3, tr("Policies:"), "lblPolicies");
    layout->addWidget(separator());

    QGridLayout* email = addGroup(layout);
    lblEmailMsgAfterLaunch =
        addLine(email, 0, tr("Email The Following Message After Task Is Launched:"), "lblEmailMsgAfterLaunch");
    lblEmailAddAfterLaunch =
        addLine(email, 1, tr("Deliver To Email Address For Above Message:"), "lblEmailAddAfterLaunch");
    email->setRowMinimumHeight(2, 8); // the launch pair and the completion pair stand apart
    lblEmailTextComplete =
        addLine(email, 3, tr("Email The Following Message After Task Has Finished:"), "lblEmailTextComplete");
    lblEmailAddComplete = addLine(email, 4, tr("Deliver To Email Address For Above Message:"), "lblEmailAddComplete");

    // Apart from the lines: what the rule means, as dates.
    auto* nextStarts = new QGroupBox(tr("Next starts"));
    nextStarts->setObjectName(QStringLiteral("grpNextStarts"));
    auto* nextBox = new QVBoxLayout(nextStarts);
    lblNextStarts = valueLabel("lblNextStarts");
    lblNextStarts->setAccessibleDescription(tr("Next starts"));
    nextBox->addWidget(lblNextStarts);
    layout->addSpacing(6);
    // Side by side: the window must still fit a small screen.
    auto* whenRow = new QHBoxLayout;
    whenRow->addWidget(nextStarts, 0, Qt::AlignTop);
    whenRow->addWidget(new RecentRunsBox(row), 1);
    layout->addLayout(whenRow);

    fill(row);
}

QGridLayout* frmShowDetails::addGroup(QVBoxLayout* layout)
{
    auto* group = new QGridLayout;
    group->setHorizontalSpacing(12);
    group->setColumnStretch(1, 1);
    layout->addLayout(group);
    return group;
}

QLabel* frmShowDetails::addLine(QGridLayout* group, int line, const QString& caption, const char* valueName)
{
    auto* captionLabel = new QLabel(caption);
    captionLabel->setObjectName(QString::fromLatin1(valueName) + QStringLiteral("Caption"));
    captionLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QLabel* value = valueLabel(valueName);
    // A screen reader hears the value as the label's name (see showValue) and the caption as its
    // label and description.
    captionLabel->setBuddy(value);
    QString description = caption;
    description.chop(1); // without the colon
    value->setAccessibleDescription(description);
    group->addWidget(captionLabel, line, 0);
    group->addWidget(value, line, 1);
    return value;
}

void frmShowDetails::showValue(QLabel* value, const QString& text)
{
    value->setText(text);
    value->setAccessibleName(text);
}

void frmShowDetails::fill(int row)
{
    const TaskTable& t = taskTable();
    const auto field = [&t, row](int f) -> const QString& { return t.at(row, f); };

    showValue(lblTaskNum, field(Field::number));
    showValue(lblTaskLocation, field(Field::task));
    showValue(lblRemote, field(Field::runTaskOn).isEmpty()
                             ? tr("Local Machine - Machine Skedo is currently installed on.")
                             : field(Field::runTaskOn) + tr(" - Remote Machine"));
    const QString description = trimBlanks(field(Field::description)).toString();
    showValue(lblDesc, description.isEmpty() ? tr("None Provided") : description);
    if (field(Field::status) == statustext::inactive) {
        QFont emphasised = lblStatus->font();
        emphasised.setBold(true);
        lblStatus->setFont(emphasised);
    }
    showValue(lblStatus, gridtext::shownWord(field(Field::status)));

    showValue(lblNextDate, field(Field::startDate) + tr(" at ") + field(Field::startTime));
    showValue(lblFreq, frequencySentence(field(Field::frequency)));
    showValue(lblSkipHolidays, readsAsOne(field(Field::skipHolidays)) ? tr("Yes") : tr("No"));

    showValue(lblFileExist, orElse(field(Field::requiredFiles), tr("No Files Specified")));
    showValue(lblCmdArgs, orElse(field(Field::arguments), tr("No Arguments Specified")));
    showValue(lblStopTask, stopSentence(field(Field::stopAfter)));
    const QStringList policies = policySentences(readPolicies(t.rows[static_cast<size_t>(row)]));
    showValue(lblPolicies, policies.isEmpty() ? tr("No Policies Set") : policies.join(QLatin1Char('\n')));

    const QString noMessage = tr("No Email Message Specified");
    const QString noAddresses = tr("No Email Addresses Specified");
    showValue(lblEmailMsgAfterLaunch, orElse(field(Field::launchMessage), noMessage));
    showValue(lblEmailAddAfterLaunch, orElse(field(Field::launchAddresses), noAddresses));
    showValue(lblEmailTextComplete, orElse(field(Field::completeMessage), noMessage));
    showValue(lblEmailAddComplete, orElse(field(Field::completeAddresses), noAddresses));

    const QStringList starts = nextStartTexts(row, kNextStartCount);
    showValue(lblNextStarts, starts.isEmpty() ? tr("None: the rule gives no start from the stored one.")
                                              : starts.join(QLatin1Char('\n')));
}

void showTaskDetails(int row, QWidget* parent)
{
    if (row < 1 || row > taskTable().taskCount)
        return;
    frmShowDetails details(row, parent);
    details.exec();
}

} // namespace skedo
