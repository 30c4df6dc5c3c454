// The task file: load with its recovery dialogs, save with its backup, default file, refresh.
#include "store/TaskFile.h"

#include "core/AppState.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "store/DurableFile.h"

#include <QFile>
#include <QtGlobal>

#include <memory>

namespace skedo {
namespace {

// The invalid files met since the program started; see recoverInvalidTaskFile.
int invalidFileCount = 0;

QString locateFileText()
{
    return QStringLiteral("Unable to locate the sktab.dat file. This file contains the details of your "
                          "scheduled tasks and it is therefore required by Skedo. ");
}

QString continueOrEndText()
{
    return QStringLiteral("Would you like to continue loading Skedo? "
                          "If you select the YES button below, you will need to re-enter all your tasks on the "
                          "scheduler. If you select the NO button, Skedo will end. ");
}

QString restoreQuestionText()
{
    return QStringLiteral("Would you like to restore a back-up copy "
                          "of the sktab.dat file? If you select the NO button below, you will need to re-enter all "
                          "your tasks on the scheduler.");
}

bool askYesNo(const QString& caption, const QString& text)
{
    return prompt().ask(PromptIcon::Critical, PromptButtons::YesNo, caption, text) == PromptAnswer::Yes;
}

// Ends the program from a dialog of the load; nothing else is saved.
bool endProgram()
{
    processFlags().closingByProgram = true;
    callHook(hooks().removeTrayIcon);
    callShutdownProgram();
    return false;
}

// The default settings row: the column titles, logon start and the exit warning on, and a separator
// in the last field, as the default line has always ended with one more.
TaskRow defaultSettingsRow()
{
    TaskRow row;
    const QStringList titles = kTaskFileHeader.split(kFieldSeparator);
    for (int i = 0; i < titles.size(); ++i)
        row[static_cast<size_t>(i)] = titles[i];
    row[SettingsField::runAtLogon] = QStringLiteral("y");
    row[SettingsField::warnOnExit] = QStringLiteral("y");
    row[kFieldCount - 1] = kFieldSeparator;
    return row;
}

// writeDefaultTaskFile that tells whether the file reached the disk.
bool writeDefaultFile()
{
    TaskTable& table = taskTable();
    for (auto& row : table.rows)
        row.fill(QString());
    table.taskCount = 0;

    const auto defaults = std::make_unique<TaskTable>();
    defaults->rows[0] = defaultSettingsRow();
    if (writeFileDurably(taskFilePath(), composeTaskFile(*defaults)))
        return true;
    qWarning("skedo: cannot write %s", qPrintable(taskFilePath()));
    return false;
}

// When the default file cannot be written, the load goes on with the default table in memory
// rather than asking the same questions again without end.
bool keepDefaultInMemory()
{
    TaskTable& table = taskTable();
    table.rows[0] = defaultSettingsRow();
    table.taskCount = 0;
    table.smtpServer.clear();
    return true;
}

// writeDefaultTaskFile, then loadTaskFile.
bool loadAfterDefault()
{
    return writeDefaultFile() ? loadTaskFile() : keepDefaultInMemory();
}

} // namespace

QString taskFilePath()
{
    return dataFilePath(QStringLiteral("sktab.dat"));
}

QString backupFilePath()
{
    return dataFilePath(QStringLiteral("sktab.bak"));
}

bool loadTaskFile()
{
    const QString dat = taskFilePath();
    const QString bak = backupFilePath();
    {
        // Rewriting an unchanged value would still rewrite the settings file on every load.
        const auto store = settings::open();
        const QString folder = dataFolder();
        if (store->value(settings::kPath).toString() != folder)
            store->setValue(settings::kPath, folder);
    }
    TaskTable& table = taskTable();
    table.clock24 = datetext::clock24();

    if (!QFile::exists(dat)) {
        if (QFile::exists(bak)) {
            if (askYesNo(QStringLiteral("File Not Found!"), locateFileText() + restoreQuestionText())) {
                if (!copyFileDurably(bak, dat))
                    qWarning("skedo: cannot copy %s to %s", qPrintable(bak), qPrintable(dat));
            } else if (!writeDefaultFile()) {
                return keepDefaultInMemory();
            }
        } else {
            const QString text =
                locateFileText() + QStringLiteral("This file needs to reside in the same directory as ") +
                companionProgramPath(QStringLiteral("skedo")) + QStringLiteral(" is in. ") + continueOrEndText();
            if (!askYesNo(QStringLiteral("Exit Skedo?"), text))
                return endProgram();
            if (!writeDefaultFile())
                return keepDefaultInMemory();
        }
    }

    QByteArray content;
    std::optional<TaskFileRows> rows;
    if (readWholeFile(dat, content))
        rows = parseTaskFile(content);
    if (!rows)
        return recoverInvalidTaskFile();

    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (r < rows->size())
            table.rows[r] = std::move((*rows)[r]);
        else
            table.rows[r].fill(QString());
    }
    table.taskCount = static_cast<int>(rows->size()) - 1;
    table.smtpServer = table.rows[0][SettingsField::mailServer];
    return true;
}

bool recoverInvalidTaskFile()
{
    ++invalidFileCount;
    if (invalidFileCount > 1) {
        if (!askYesNo(QStringLiteral("Exit Skedo?"),
                      QStringLiteral("The backup copy of sktab.dat is invalid. ") + continueOrEndText()))
            return endProgram();
        const bool loaded = loadAfterDefault();
        invalidFileCount = 0;
        return loaded;
    }
    if (QFile::exists(backupFilePath())) {
        const QString text = QStringLiteral("The sktab.dat file is invalid. This file contains the details of your "
                                            "scheduled tasks and it is therefore required by Skedo. ") +
                             restoreQuestionText();
        if (askYesNo(QStringLiteral("Invalid File!"), text)) {
            if (!copyFileDurably(backupFilePath(), taskFilePath()))
                qWarning("skedo: cannot copy %s to %s", qPrintable(backupFilePath()), qPrintable(taskFilePath()));
            return loadTaskFile();
        }
        return loadAfterDefault();
    }
    if (!askYesNo(QStringLiteral("Exit Skedo?"),
                  QStringLiteral("The sktab.dat file is invalid. ") + continueOrEndText()))
        return endProgram();
    return loadAfterDefault();
}

bool saveTaskFile()
{
    const QString dat = taskFilePath();
    // The backup is made complete first, so that at every moment both files hold a whole table.
    if (QFile::exists(dat) && !copyFileDurably(dat, backupFilePath())) {
        qWarning("skedo: cannot copy %s to %s", qPrintable(dat), qPrintable(backupFilePath()));
        return false;
    }
    if (!writeFileDurably(dat, composeTaskFile(taskTable()))) {
        qWarning("skedo: cannot write %s", qPrintable(dat));
        return false;
    }
    refreshTaskList();
    return true;
}

void writeDefaultTaskFile()
{
    writeDefaultFile();
}

void refreshTaskList()
{
    TaskTable& table = taskTable();
    const int last = qBound(0, table.taskCount, kMaxTasks);
    for (int r = 1; r <= last; ++r) {
        QString& date = table.at(r, Field::startDate);
        if (const auto parsed = datetext::parseDate(date))
            date = datetext::shortDate(*parsed);
        QString& time = table.at(r, Field::startTime);
        if (const auto parsed = datetext::parseTime(time))
            time = datetext::canonicalTime(*parsed, table.clock24);
    }
    callHook(hooks().redrawTaskGrid);
}

void resetInvalidFileCount()
{
    invalidFileCount = 0;
}

} // namespace skedo
