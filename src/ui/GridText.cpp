// The texts of the task grid's cells.
#include "ui/GridText.h"

#include "engine/PolicyHooks.h"

#include <QCoreApplication>

#include <array>

namespace skedo::gridtext {
namespace {

// The grid shows the stored status and frequency words in the user's language; the task file keeps
// them in English. A word without a translation shows as stored.
[[maybe_unused]] constexpr const char* kShownWords[] = {
    QT_TRANSLATE_NOOP("GridText", "Active"),  QT_TRANSLATE_NOOP("GridText", "Inactive"),
    QT_TRANSLATE_NOOP("GridText", "Waiting"), QT_TRANSLATE_NOOP("GridText", "Starting"),
    QT_TRANSLATE_NOOP("GridText", "Running"), QT_TRANSLATE_NOOP("GridText", "Daily"),
    QT_TRANSLATE_NOOP("GridText", "Weekly"),  QT_TRANSLATE_NOOP("GridText", "Monthly"),
    QT_TRANSLATE_NOOP("GridText", "Hourly"),  QT_TRANSLATE_NOOP("GridText", "Once"),
    QT_TRANSLATE_NOOP("GridText", "Minute")};

} // namespace

QString shownWord(const QString& stored)
{
    const QString word = stored.trimmed();
    if (word.isEmpty())
        return stored;
    const QByteArray key = word.toUtf8();
    const QString shown = QCoreApplication::translate("GridText", key.constData());
    return shown == word ? stored : QString(stored).replace(word, shown);
}

QString columnTitle(int column)
{
    static constexpr std::array<const char*, kColumnCount> titles = {
        QT_TRANSLATE_NOOP("GridText", "Number"),      QT_TRANSLATE_NOOP("GridText", "Task"),
        QT_TRANSLATE_NOOP("GridText", "Start Date"),  QT_TRANSLATE_NOOP("GridText", "Start Time"),
        QT_TRANSLATE_NOOP("GridText", "Run Task On"), QT_TRANSLATE_NOOP("GridText", "Frequency"),
        QT_TRANSLATE_NOOP("GridText", "Status"),      QT_TRANSLATE_NOOP("GridText", "Description")};
    return column >= 0 && column < kColumnCount
               ? QCoreApplication::translate("GridText", titles[static_cast<size_t>(column)])
               : QString();
}

int relativeWidth(int column)
{
    static constexpr std::array<int, kColumnCount> widths = {1323, 4587, 1853, 1853, 2469, 1764, 1411, 2540};
    return column >= 0 && column < kColumnCount ? widths[static_cast<size_t>(column)] : 0;
}

QString runTaskOnText(const QString& runTaskOn)
{
    const QString machine = runTaskOn.trimmed();
    if (machine.isEmpty())
        return QCoreApplication::translate("GridText", "Local Machine");
    return runTaskOn.left(1) + runTaskOn.mid(1).toLower();
}

QString frequencyColumnText(const QString& frequency)
{
    const qsizetype space = frequency.indexOf(QLatin1Char(' '));
    return space < 0 ? QString() : frequency.left(space + 1);
}

QString cell(const TaskRow& row, int taskNumber, int column)
{
    switch (column) {
    case 0:
        return QString::number(taskNumber);
    case 1:
        return row[Field::task];
    case 2:
        return row[Field::startDate];
    case 3:
        return row[Field::startTime];
    case 4:
        return runTaskOnText(row[Field::runTaskOn]);
    case 5:
        return shownWord(frequencyColumnText(row[Field::frequency]));
    case 6:
        // A retry waiting or running shows which attempt it is.
        if (const std::optional<ShownAttempt> shown = shownAttempt(taskNumber))
            return QCoreApplication::translate("GridText", "%1 (attempt %2 of %3)")
                .arg(shownWord(row[Field::status]))
                .arg(shown->attempt)
                .arg(shown->of);
        return shownWord(row[Field::status]);
    case 7:
        return row[Field::description];
    default:
        return {};
    }
}

} // namespace skedo::gridtext
