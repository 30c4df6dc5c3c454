// The task file: load with its recovery dialogs, save with its backup, default file, refresh.
#include "store/TaskFile.h"

#include "core/AppState.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/EventReport.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "store/CanonicalStarts.h"
#include "store/DurableFile.h"
#include "store/FileLocale.h"
#include "store/KeptFile.h"
#include "store/RegularFile.h"
#include "store/TableChanges.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

namespace skedo {
namespace {

// The invalid files met since the program started; see recoverInvalidTaskFile.
int invalidFileCount = 0;

// The cause of the failed save reported last; empty while saves succeed. A failure is reported
// once per cause, not at every save of a tick.
QString reportedSaveFailure;

// The texts of the load's questions, found by lupdate under the "TaskFile" context.
struct TaskFileText {
    Q_DECLARE_TR_FUNCTIONS(TaskFile)
};

void saveFailed(const QString& cause)
{
    if (cause == reportedSaveFailure)
        return;
    reportedSaveFailure = cause;
    reportToUser(QStringLiteral("- The task file could not be saved (%1). Changes to the tasks are not kept until a "
                                "save succeeds.")
                     .arg(cause));
}

void saveSucceeded()
{
    if (reportedSaveFailure.isEmpty())
        return;
    reportedSaveFailure.clear();
    reportToUser(QStringLiteral("- The task file is saved again."));
}

// Keeps a file that a recovery is about to replace; the sentence that tells the user where it is.
QString keepForRecovery(const QString& path, const QString& kind)
{
    const QString name = QFileInfo(path).fileName();
    const QString notRegular = notRegularSentence(path);
    QString failure;
    const QString kept = keepFileAside(path, kind, failure);
    if (!notRegular.isEmpty() && !kept.isEmpty()) {
        logEvent(QStringLiteral("- %1; it was moved aside unread as %2.").arg(notRegular, kept));
        return TaskFileText::tr("%1 is not a regular file; it was moved aside unread as %2.").arg(name, kept);
    }
    if (kept.isEmpty()) {
        logEvent(QStringLiteral("- %1 could not be kept before its replacement (%2).").arg(name, failure));
        return TaskFileText::tr("%1 could not be kept before its replacement (%2).").arg(name, failure);
    }
    logEvent(QStringLiteral("- %1 was kept as %2.").arg(name, kept));
    return TaskFileText::tr("The file has been kept as %1.").arg(kept);
}

// The invalid sktab.dat is kept before any answer can replace it.
QString keepInvalidTaskFile()
{
    return keepForRecovery(taskFilePath(), QStringLiteral("invalid"));
}

// A task file an older single-byte program wrote: its original is kept before the UTF-8 save.
void keepSingleByteTaskFile()
{
    QString failure;
    const QString kept = keepFileAside(taskFilePath(), QStringLiteral("windows-1252"), failure);
    if (kept.isEmpty())
        logEvent(QStringLiteral("- sktab.dat is not UTF-8 text; it was read as Windows-1252 and is saved as UTF-8, "
                                "but the original could not be kept (%1).")
                     .arg(failure));
    else
        logEvent(QStringLiteral("- sktab.dat is not UTF-8 text; it was read as Windows-1252, kept as %1, and is saved "
                                "as UTF-8.")
                     .arg(kept));
}

// A question's text with one more sentence after it.
QString withSentence(const QString& text, const QString& sentence)
{
    if (sentence.isEmpty())
        return text;
    return text.endsWith(QLatin1Char(' ')) ? text + sentence : text + QLatin1Char(' ') + sentence;
}

// The backup that the first save after a new default file would copy the default over.
void keepBackupBeforeDefault(const QString& kind)
{
    if (!kind.isEmpty() && nameExists(backupFilePath()))
        keepForRecovery(backupFilePath(), kind);
}

QString locateFileText()
{
    return TaskFileText::tr("Unable to locate the sktab.dat file. This file contains the details of your "
                            "scheduled tasks and it is therefore required by Skedo. ");
}

QString continueOrEndText()
{
    return TaskFileText::tr("Would you like to continue loading Skedo? "
                            "If you select the YES button below, you will need to re-enter all your tasks on the "
                            "scheduler. If you select the NO button, Skedo will end. ");
}

QString restoreQuestionText()
{
    return TaskFileText::tr("Would you like to restore a back-up copy "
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
    emit hooks().removeTrayIcon();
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
    QString failure;
    if (writeFileDurably(taskFilePath(), composeTaskFile(*defaults), &failure)) {
        recordTaskFileInCurrentLocale();
        saveSucceeded();
        return true;
    }
    saveFailed(failure);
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

// writeDefaultTaskFile, then loadTaskFile. A backup not kept yet (kind names how) is kept first:
// the start-up save would copy the new default over it.
bool loadAfterDefault(const QString& backupKind)
{
    keepBackupBeforeDefault(backupKind);
    return writeDefaultFile() ? loadTaskFile() : keepDefaultInMemory();
}

bool restoreBackup()
{
    QString failure;
    if (copyFileDurably(backupFilePath(), taskFilePath(), &failure)) {
        recordTaskFileRestoredFromBackup();
        return true;
    }
    logEvent(QStringLiteral("- The backup copy could not be restored (%1).").arg(failure));
    return false;
}

// A field too long for the file would make the file invalid at the next load.
void cutLongFields(TaskTable& table)
{
    const int last = qBound(0, table.taskCount, kMaxTasks);
    for (int r = 0; r <= last; ++r) {
        for (int f = 0; f < kFieldCount; ++f) {
            QString& value = table.at(r, f);
            if (value.size() <= kMaxFieldLength)
                continue;
            value.truncate(kMaxFieldLength);
            reportToUser(QStringLiteral("- Task %1: a field longer than %2 characters was cut to that length.")
                             .arg(table.at(r, Field::number))
                             .arg(kMaxFieldLength));
        }
    }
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
    moveSharedLocaleRecords(); // before "Path" names this folder
    {
        // Rewriting an unchanged value would still rewrite the settings file on every load.
        const auto store = settings::open();
        const QString folder = dataFolder();
        if (store->value(settings::kPath).toString() != folder)
            store->setValue(settings::kPath, folder);
    }
    TaskTable& table = taskTable();
    table.clock24 = datetext::clock24();

    if (!nameExists(dat)) {
        if (nameExists(bak)) {
            if (askYesNo(TaskFileText::tr("File Not Found!"), locateFileText() + restoreQuestionText())) {
                restoreBackup();
            } else {
                keepBackupBeforeDefault(QStringLiteral("unused"));
                if (!writeDefaultFile())
                    return keepDefaultInMemory();
            }
        } else {
            // A first run made the folder itself and has nothing to miss; a folder in use that lost
            // its task file is worth a question.
            const QString text =
                locateFileText() +
                TaskFileText::tr("This file needs to reside in the data folder %1. ").arg(dataFolder()) +
                continueOrEndText();
            if (!dataFolderIsNew() && !askYesNo(TaskFileText::tr("Exit Skedo?"), text))
                return endProgram();
            if (!writeDefaultFile())
                return keepDefaultInMemory();
        }
    }

    std::optional<TaskFileRows> rows;
    bool windows1252 = false;
    // Only a regular file is read, and never more than a task file can hold: a pipe, a device or a
    // link in its place is an invalid file.
    const DataFileRead read = readDataFile(dat, kMaxTaskFileBytes);
    if (read.outcome == DataFileOutcome::Read)
        rows = parseTaskFile(read.content, &windows1252);
    else if (read.outcome == DataFileOutcome::TooLarge || read.outcome == DataFileOutcome::Unreadable)
        logEvent(QStringLiteral("- %1.").arg(read.reason));
    if (!rows)
        return recoverInvalidTaskFile();
    if (windows1252)
        keepSingleByteTaskFile();
    const QString writtenIn = recordedTaskFileLocale();
    if (!writtenIn.isEmpty() && writtenIn != datetext::localeName())
        convertStartsFrom(*rows, writtenIn, table.clock24);

    for (size_t r = 0; r < table.rows.size(); ++r) {
        if (r < rows->size())
            table.rows[r] = std::move((*rows)[r]);
        else
            table.rows[r].fill(QString());
    }
    table.taskCount = static_cast<int>(rows->size()) - 1;
    table.smtpServer = table.rows[0][SettingsField::mailServer];
    // Written back as UTF-8 at once, so the letters read are the ones every later load reads.
    if (windows1252)
        saveTaskFile();
    return true;
}

bool recoverInvalidTaskFile()
{
    ++invalidFileCount;
    if (invalidFileCount > 1) {
        // What failed again is the restored backup (or a new default): the backup itself is kept,
        // since the start-up save would copy the default over it.
        QString kept;
        if (nameExists(backupFilePath()))
            kept = keepForRecovery(backupFilePath(), QStringLiteral("invalid"));
        if (!askYesNo(TaskFileText::tr("Exit Skedo?"),
                      withSentence(TaskFileText::tr("The backup copy of sktab.dat is invalid. ") + continueOrEndText(),
                                   kept)))
            return endProgram();
        const bool loaded = loadAfterDefault(QString());
        invalidFileCount = 0;
        return loaded;
    }
    const QString kept = keepInvalidTaskFile();
    if (nameExists(backupFilePath())) {
        const QString text = TaskFileText::tr("The sktab.dat file is invalid. This file contains the details of your "
                                              "scheduled tasks and it is therefore required by Skedo. ") +
                             restoreQuestionText();
        if (askYesNo(TaskFileText::tr("Invalid File!"), withSentence(text, kept))) {
            restoreBackup();
            return loadTaskFile();
        }
        return loadAfterDefault(QStringLiteral("unused"));
    }
    if (!askYesNo(TaskFileText::tr("Exit Skedo?"),
                  withSentence(TaskFileText::tr("The sktab.dat file is invalid. ") + continueOrEndText(), kept)))
        return endProgram();
    return loadAfterDefault(QString());
}

namespace {

// Open SaveBatch scopes, the event-loop level of the innermost one, and whether a save was asked
// for inside them and not written yet.
int batchDepth = 0;
int batchLoopLevel = -1;
bool savePending = false;
// A refresh inside a batch asked for the start texts' canonical forms, which wait for its end.
bool canonicalFormsPending = false;

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Only the batch's own call chain is held back: a handler that runs in an event loop nested inside
// it (an e-mail's wait, a message box, a retry wait) saves at once, as it always did.
bool deferringSaves()
{
    return batchDepth > 0 && currentLoopLevel() == batchLoopLevel;
}

void settleCanonicalForms()
{
    if (!canonicalFormsPending)
        return;
    canonicalFormsPending = false;
    canonicaliseStarts(taskTable());
}

// A program that ends without unwinding (std::exit) still writes what a batch held back.
void writePendingSaveAtExit()
{
    writePendingSave();
}

bool writeTaskFileNow()
{
    savePending = false; // whatever was held back is in this write
    settleCanonicalForms();
    const QString dat = taskFilePath();
    TaskTable& table = taskTable();
    cutLongFields(table);
    QString failure;
    // The backup is made complete first, so that at every moment both files hold a whole table.
    // Anything at the name is copied first; a link or a pipe there fails the copy, and so the save:
    // nothing is written through it.
    if (nameExists(dat)) {
        if (!copyFileDurably(dat, backupFilePath(), &failure)) {
            saveFailed(failure);
            return false;
        }
        recordBackupCopiedFromTaskFile();
    }
    if (!writeFileDurably(dat, composeTaskFile(table), &failure)) {
        saveFailed(failure);
        return false;
    }
    recordTaskFileInCurrentLocale();
    saveSucceeded();
    refreshTaskList();
    return true;
}

} // namespace

bool lastTaskFileSaveFailed()
{
    return !reportedSaveFailure.isEmpty();
}

namespace {

// Written once at the end of the handler.
void holdSaveBack()
{
    static const bool atExitRegistered = std::atexit(writePendingSaveAtExit) == 0;
    Q_UNUSED(atExitRegistered);
    savePending = true;
}

void announceTableChange()
{
    emit hooks().redrawTaskGrid();
    notifyTableChanged();
}

} // namespace

bool saveTaskFile()
{
    if (deferringSaves()) {
        holdSaveBack();
        // The table and the grid are as after a save now.
        canonicalFormsPending = false;
        canonicaliseStarts(taskTable());
        announceTableChange();
        return true;
    }
    return writeTaskFileNow();
}

bool saveTaskRow(int row)
{
    if (!deferringSaves())
        return saveTaskFile();
    holdSaveBack();
    canonicaliseStartsOfRow(taskTable(), row);
    announceTableChange();
    return true;
}

SaveBatch::SaveBatch() : outerLoopLevel_(batchLoopLevel)
{
    ++batchDepth;
    batchLoopLevel = currentLoopLevel();
}

SaveBatch::~SaveBatch()
{
    --batchDepth;
    batchLoopLevel = outerLoopLevel_;
    try {
        settleCanonicalForms();
        writePendingSave();
    } catch (...) {
        // A handler never stops the program; the next save writes the table again.
    }
}

void writePendingSave()
{
    if (!savePending)
        return;
    writeTaskFileNow();
}

void writeDefaultTaskFile()
{
    writeDefaultFile();
}

void refreshTaskList()
{
    // A scheduler pass refreshes several times per launch, 2,000 times in a burst of 500, while its
    // own writes are canonical already: the forms are settled once at its end (or before a write),
    // and the grid draws in a later pass of the event loop anyway.
    if (deferringSaves())
        canonicalFormsPending = true;
    else
        canonicaliseStarts(taskTable());
    announceTableChange();
}

void resetInvalidFileCount()
{
    invalidFileCount = 0;
    reportedSaveFailure.clear();
}

} // namespace skedo
