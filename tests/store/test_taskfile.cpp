// The task file: line rules, save and backup, default file, canonical refresh, recovery dialogs, bad input.
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "notify/ActivityLog.h"
#include "store/FileLocale.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace skedo;
using namespace skedo::test;

namespace {

const QByteArray kHeader = "Number-!-Task-!-Start Date-!-Start Time-!-Run Task On-!-Status-!-Frequency";

// The settings row as a file written by an older save holds it: mail server set, logon start off.
QByteArray settingsLine(const QString& mailServer = QStringLiteral("mail.example.org"))
{
    return taskLine({"Number", "Task", "Start Date", "Start Time", "Run Task On", "Status", "Frequency", mailServer, "",
                     "", "", "y"});
}

QByteArray taskRow(int number, const QString& command, const QString& status = QStringLiteral("Active"))
{
    return taskLine({QString::number(number),
                     command,
                     "1/25/2004",
                     "02:30 AM",
                     "",
                     status,
                     "Daily mon tue wed thu fri",
                     "0",
                     "",
                     "1",
                     "/full",
                     "0",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "nightly backup",
                     "1",
                     "Hours 2",
                     "1",
                     "backup done",
                     "ops@example.org",
                     "n"});
}

QByteArray validFile(int tasks = 2)
{
    QByteArray out = settingsLine();
    for (int i = 1; i <= tasks; ++i)
        out += taskRow(i, QStringLiteral("/usr/bin/job%1").arg(i));
    return out;
}

// The dialog texts, built from their pieces exactly as the program shows them.
const QString kNotFoundRestore =
    QStringLiteral("Unable to locate the sktab.dat file. This file contains the details of your ") +
    "scheduled tasks and it is therefore required by Skedo. Would you like to restore a back-up copy " +
    "of the sktab.dat file? If you select the NO button below, you will need to re-enter all your tasks " +
    "on the scheduler.";
QString notFoundExit()
{
    return QStringLiteral("Unable to locate the sktab.dat file. This file contains the details of your ") +
           "scheduled tasks and it is therefore required by Skedo. This file needs to reside in the " + "data folder " +
           dataFolder() + ". Would you like to continue loading Skedo? " +
           "If you select the YES button below, you will need to re-enter all your tasks on the " +
           "scheduler. If you select the NO button, Skedo will end. ";
}
const QString kBackupInvalid = QStringLiteral("The backup copy of sktab.dat is invalid. Would you like to continue "
                                              "loading Skedo? ") +
                               "If you select the YES button below, you will need to re-enter all your tasks on the " +
                               "scheduler. If you select the NO button, Skedo will end. ";
const QString kInvalidRestore =
    QStringLiteral("The sktab.dat file is invalid. This file contains the details of your ") +
    "scheduled tasks and it is therefore required by Skedo. Would you like to restore a back-up copy " +
    "of the sktab.dat file? If you select the NO button below, you will need to re-enter all your tasks " +
    "on the scheduler.";
const QString kInvalidExit =
    QStringLiteral("The sktab.dat file is invalid. Would you like to continue loading Skedo? ") +
    "If you select the YES button below, you will need to re-enter all your tasks on the " +
    "scheduler. If you select the NO button, Skedo will end. ";

} // namespace

class TaskFileTest : public QObject {
    Q_OBJECT

    int trayRemoved = 0;
    int shutdowns = 0;
    FixedClock clock{QDateTime(QDate(2027, 1, 5), QTime(9, 30))};

    // A question's text as it names the file kept before the recovery.
    static QString withKept(const QString& text, const QString& keptPath)
    {
        if (keptPath.isEmpty())
            return text;
        return text + (text.endsWith(QLatin1Char(' ')) ? "" : " ") + "The file has been kept as " + keptPath + ".";
    }

    // Hooks that record the program's end instead of ending the test.
    void watchShutdown()
    {
        trayRemoved = shutdowns = 0;
        QObject::connect(&hooks(), &WindowHooks::removeTrayIcon, [this] { ++trayRemoved; });
        QObject::connect(&hooks(), &WindowHooks::shutdownProgram, [this] { ++shutdowns; });
    }

    void verifyDefaultTable()
    {
        const TaskTable& t = taskTable();
        QCOMPARE(t.taskCount, 0);
        QCOMPARE(t.at(0, 0), QStringLiteral("Number"));
        QCOMPARE(t.at(0, 6), QStringLiteral("Frequency"));
        QCOMPARE(t.at(0, SettingsField::mailServer), QString());
        QCOMPARE(t.at(0, SettingsField::runAtLogon), QStringLiteral("y"));
        QCOMPARE(t.at(0, SettingsField::warnOnExit), QStringLiteral("y"));
        QCOMPARE(t.at(0, 25), QStringLiteral("-!-"));
        QCOMPARE(t.smtpServer, QString());
        QVERIFY(t.at(1, Field::number).isEmpty());
    }

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }

    void init()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        resetInvalidFileCount();
    }

    void loadsRowsTrimsAndSettings()
    {
        TestFolder folder;
        QByteArray content = settingsLine(QStringLiteral("  smtp.example.org "));
        content += "\r\n   \r\n"; // blank lines are skipped
        content += taskRow(1, QStringLiteral("  /usr/bin/first  "), QStringLiteral("Running"));
        content += taskLine({"9", "   ", "x"}); // blank task field: skipped
        content += taskRow(2, QStringLiteral("/usr/bin/second"), QStringLiteral("Waiting"));
        content += taskRow(3, QStringLiteral("/usr/bin/third"), QStringLiteral("Inactive")).replace("\r\n", "\n");
        content += taskRow(4, QStringLiteral("/usr/bin/fourth"), QStringLiteral("Starting"))
                       .replace("-!-n\r\n", "-!-n-!-a -!-b \r\n");
        folder.write(QStringLiteral("sktab.dat"), content);

        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        QCOMPARE(prompt.shown.size(), 0);
        const TaskTable& t = taskTable();
        QCOMPARE(t.taskCount, 4);
        QCOMPARE(t.smtpServer, QStringLiteral("smtp.example.org"));
        QCOMPARE(t.at(1, Field::task), QStringLiteral("/usr/bin/first"));
        QCOMPARE(t.at(2, Field::task), QStringLiteral("/usr/bin/second"));
        QCOMPARE(t.at(3, Field::task), QStringLiteral("/usr/bin/third"));
        QCOMPARE(t.at(1, Field::status), QStringLiteral("Active"));
        QCOMPARE(t.at(2, Field::status), QStringLiteral("Active"));
        QCOMPARE(t.at(3, Field::status), QStringLiteral("Inactive"));
        QCOMPARE(t.at(4, Field::status), QStringLiteral("Active"));
        QCOMPARE(t.at(1, Field::stopAfter), QStringLiteral("Hours 2"));
        QCOMPARE(t.at(3, Field::priority), QStringLiteral("n"));
        // The 26th part takes the rest of the line, separators included.
        QCOMPARE(t.at(4, Field::priority), QStringLiteral("n-!-a -!-b"));
        QCOMPARE(settings::value(settings::kPath).toString(), QDir(folder.path()).absolutePath());
    }

    void clockFollowsLocale()
    {
        TestFolder folder;
        folder.write(QStringLiteral("sktab.dat"), validFile());
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        QVERIFY(!taskTable().clock24);
        datetext::setLocale(QLocale(QStringLiteral("en_GB")));
        QVERIFY(loadTaskFile());
        QVERIFY(taskTable().clock24);
    }

    void validity_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("tasks");
        QTest::newRow("header followed by anything") << (kHeader + "XYZ" + taskLine({"a"}).mid(1)) << true << 0;
        QTest::newRow("header alone without CR LF") << validFile(0).chopped(2) << true << 0;
        QTest::newRow("LF line ends") << validFile(3).replace("\r\n", "\n") << true << 3;
        QTest::newRow("CR line ends") << validFile(3).replace("\r\n", "\r") << true << 3;
        QTest::newRow("mixed line ends") << (settingsLine() + taskRow(1, "/bin/a").replace("\r\n", "\r") +
                                             taskRow(2, "/bin/b").replace("\r\n", "\n") + taskRow(3, "/bin/c"))
                                         << true << 3;
        QTest::newRow("CR line ends, blank lines") << validFile(2).replace("\r\n", "\r\r\r") << true << 2;
        QTest::newRow("lone CR splits a row")
            << validFile(2).replace("nightly backup", "nightly\rbackup") << false << 0;
        QTest::newRow("field at the limit")
            << validFile(1).replace("nightly backup", QByteArray(kMaxFieldLength, 'd')) << true << 1;
        QTest::newRow("field over the limit")
            << validFile(1).replace("nightly backup", QByteArray(kMaxFieldLength + 1, 'd')) << false << 0;
        QTest::newRow("blanks around a long field do not count")
            << validFile(1).replace("nightly backup", "  " + QByteArray(kMaxFieldLength, 'd') + "  ") << true << 1;
        QTest::newRow("500 task lines") << validFile(500) << true << 500;
        QTest::newRow("blank line then header") << ("\r\n" + validFile(1)) << false << 0;
        QTest::newRow("header 73 characters") << kHeader.chopped(1) << false << 0;
        QTest::newRow("header misspelt") << validFile(1).replace("Run Task On", "Run task on") << false << 0;
        QTest::newRow("settings row short") << (kHeader + "-!-x\r\n") << false << 0;
        QTest::newRow("task line short") << (settingsLine() + "1-!-/bin/x-!-1/1/2026\r\n") << false << 0;
        QTest::newRow("task line without separator") << (settingsLine() + "just words\r\n") << false << 0;
        QTest::newRow("blank task field, two parts") << (settingsLine() + "7-!-  \r\n") << true << 0;
        QTest::newRow("501 task lines") << validFile(501) << false << 0;
        QTest::newRow("empty file") << QByteArray() << false << 0;
    }

    void validity()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, valid);
        QFETCH(int, tasks);
        const auto rows = parseTaskFile(content);
        QCOMPARE(rows.has_value(), valid);
        if (valid)
            QCOMPARE(int(rows->size()) - 1, tasks);
    }

    void utf8RoundTrip()
    {
        TestFolder folder;
        ScriptedPrompt prompt;
        QByteArray content = settingsLine() + taskRow(1, QStringLiteral("/opt/Büro/täglich"));
        folder.write(QStringLiteral("sktab.dat"), content);
        QVERIFY(loadTaskFile());
        QCOMPARE(taskTable().at(1, Field::task), QStringLiteral("/opt/Büro/täglich"));
        QVERIFY(saveTaskFile());
        QVERIFY(folder.read(QStringLiteral("sktab.dat")).contains("/opt/B\xc3\xbcro/t\xc3\xa4glich-!-"));
    }

    // A save writes every field so that the next load reads it back unchanged, whatever the file
    // held or the user typed; the first row is one the fuzz target found.
    void savedFieldsReadBack_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("typed"); // put into task 1's description before the save
        const QByteArray bangBlank = kHeader + "-!--!--!--!--!--!-!-!--!-1-!--!--!-p-!--! -!--!--!--!--!--!--!-\r\n";
        QByteArray task = taskRow(1, QStringLiteral("/bin/true"));
        QTest::newRow("settings field read as ending in -!") << bangBlank << QString();
        QTest::newRow("task field read as ending in -!")
            << (settingsLine() + task.replace("-!-nightly backup-!-", "-!-nightly -! -!-")) << QString();
        QTest::newRow("typed description ending in -!") << validFile(1) << QStringLiteral("backup -!");
        QTest::newRow("typed description of -! alone") << validFile(1) << QStringLiteral("-!");
        QTest::newRow("typed description ending in -") << validFile(1) << QStringLiteral("backup -");
        QTest::newRow("typed description starting with !-") << validFile(1) << QStringLiteral("!-backup");
    }

    void savedFieldsReadBack()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, typed);
        TestFolder folder;
        ScriptedPrompt prompt;
        folder.write(QStringLiteral("sktab.dat"), content);
        QVERIFY(loadTaskFile());
        QCOMPARE(prompt.shown.size(), 0);
        if (!typed.isEmpty())
            taskTable().at(1, Field::description) = typed;
        const auto before = std::make_unique<TaskTable>(taskTable());
        QVERIFY(saveTaskFile());
        QVERIFY(loadTaskFile());
        QCOMPARE(taskTable().taskCount, before->taskCount);
        for (int r = 0; r <= before->taskCount; ++r)
            for (int f = 0; f < kFieldCount; ++f)
                QVERIFY2(taskTable().at(r, f) == before->at(r, f),
                         qPrintable(QStringLiteral("row %1 field %2: \"%3\" read back as \"%4\"")
                                        .arg(r)
                                        .arg(f)
                                        .arg(before->at(r, f), taskTable().at(r, f))));
    }

    void saveWritesLinesAndBackup()
    {
        TestFolder folder;
        ScriptedPrompt prompt;
        const QByteArray original = validFile(3);
        folder.write(QStringLiteral("sktab.dat"), original);
        QVERIFY(loadTaskFile());
        TaskTable& t = taskTable();
        t.at(1, Field::status) = statustext::running;
        t.at(2, Field::status) = statustext::waiting;
        t.at(3, Field::description) = QStringLiteral("two\nlines");
        int redraws = 0;
        QObject::connect(&hooks(), &WindowHooks::redrawTaskGrid, [&] { ++redraws; });
        QVERIFY(saveTaskFile());

        QCOMPARE(folder.read(QStringLiteral("sktab.bak")), original);
        const QByteArray saved = folder.read(QStringLiteral("sktab.dat"));
        const QList<QByteArray> lines = saved.split('\n');
        QCOMPARE(lines.size(), 5); // four lines and the empty rest after the last CR LF
        for (int i = 0; i < 4; ++i) {
            QVERIFY(lines[i].endsWith('\r'));
            QCOMPARE(lines[i].count("-!-"), 25);
        }
        QVERIFY(lines[0].startsWith(kHeader + "-!-mail.example.org-!-"));
        QVERIFY(lines[1].contains("-!-Active-!-"));
        QVERIFY(lines[2].contains("-!-Active-!-"));
        QVERIFY(lines[3].contains("-!-two lines-!-")); // a line break would break the file
        // In memory the transient statuses stay as they are.
        QCOMPARE(t.at(1, Field::status), statustext::running);
        QCOMPARE(t.at(2, Field::status), statustext::waiting);
        QCOMPARE(redraws, 1);

        // A load of what was saved gives back the same table.
        const auto rows = parseTaskFile(saved);
        QVERIFY(rows);
        QCOMPARE(int(rows->size()), 4);
        QCOMPARE((*rows)[3][Field::task], t.at(3, Field::task));
    }

    void saveStopsAtEmptyNumber()
    {
        TestFolder folder;
        TaskTable& t = taskTable();
        folder.write(QStringLiteral("sktab.dat"), validFile(3));
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        t.at(3, Field::number).clear();
        QVERIFY(saveTaskFile());
        QCOMPARE(parseTaskFile(folder.read(QStringLiteral("sktab.dat")))->size(), size_t(3));
    }

    // A row's number is its position: a missing or wrong number in the file neither drops rows at
    // the next save nor names another row.
    void rowsArePlacedByPosition()
    {
        TestFolder folder;
        QByteArray content = settingsLine();
        content += taskRow(1, QStringLiteral("/bin/first")).replace("\r\n", "\r");
        content += QByteArray(taskRow(9, QStringLiteral("/bin/second"))).replace("9-!-", "-!-");
        content += taskRow(7, QStringLiteral("/bin/third"));
        content += taskRow(2, QStringLiteral("/bin/fourth"));
        folder.write(QStringLiteral("sktab.dat"), content);
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        const TaskTable& t = taskTable();
        QCOMPARE(t.taskCount, 4);
        const QStringList tasks{"/bin/first", "/bin/second", "/bin/third", "/bin/fourth"};
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(t.at(r, Field::number), QString::number(r));
            QCOMPARE(t.at(r, Field::task), tasks[r - 1]);
        }
        QVERIFY(saveTaskFile());
        const auto saved = parseTaskFile(folder.read(QStringLiteral("sktab.dat")));
        QVERIFY(saved);
        QCOMPARE(int(saved->size()), 5);
        QVERIFY(folder.read(QStringLiteral("sktab.dat")).startsWith(settingsLine() + "1-!-/bin/first-!-"));
        QCOMPARE((*saved)[4][Field::task], QStringLiteral("/bin/fourth"));
    }

    // A field too long for the file is cut at the save, and the pane and the log say so, so that
    // the next load does not find a damaged file.
    void saveCutsOverlongFields()
    {
        TestFolder folder;
        ScriptedPrompt prompt;
        folder.write(QStringLiteral("sktab.dat"), validFile(2));
        QVERIFY(loadTaskFile());
        TaskTable& t = taskTable();
        t.at(2, Field::description) = QString(kMaxFieldLength + 500, QLatin1Char('x'));
        QVERIFY(saveTaskFile());
        QCOMPARE(t.at(2, Field::description).size(), kMaxFieldLength);
        const auto saved = parseTaskFile(folder.read(QStringLiteral("sktab.dat")));
        QVERIFY(saved);
        QCOMPARE((*saved)[2][Field::description].size(), kMaxFieldLength);
        const QString line = QStringLiteral("- Task 2: a field longer than 32767 characters was cut to that length.");
        QVERIFY(paneText().contains(line));
        QVERIFY(folder.read(QStringLiteral("sktab.log")).contains(line.toUtf8()));
    }

    // A file written under one locale and read under another keeps its days and times: the load
    // reads them with the forms of the locale that wrote the file, the next save writes the current
    // locale's forms and records it, and a restored backup is read with its own locale.
    void localeSwitchBetweenSaveAndLoad_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("en_GB to en_US") << "en_GB"
                                        << "en_US" << QByteArray("-!-01/02/2027-!-14:30-!-")
                                        << QByteArray("-!-2/1/2027-!-02:30 PM-!-");
        QTest::newRow("en_US to en_GB") << "en_US"
                                        << "en_GB" << QByteArray("-!-2/1/2027-!-02:30 PM-!-")
                                        << QByteArray("-!-01/02/2027-!-14:30-!-");
        QTest::newRow("de_DE to en_US") << "de_DE"
                                        << "en_US" << QByteArray("-!-01.02.2027-!-14:30-!-")
                                        << QByteArray("-!-2/1/2027-!-02:30 PM-!-");
        QTest::newRow("same locale") << "en_GB"
                                     << "en_GB" << QByteArray("-!-01/02/2027-!-14:30-!-")
                                     << QByteArray("-!-01/02/2027-!-14:30-!-");
    }

    void localeSwitchBetweenSaveAndLoad()
    {
        QFETCH(QString, writer);
        QFETCH(QString, reader);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, rewritten);
        const QDate day(2027, 2, 1);
        const QTime time(14, 30);
        TestFolder folder;
        ScriptedPrompt prompt;
        TaskTable& t = taskTable();

        datetext::setLocale(QLocale(writer));
        folder.write(QStringLiteral("sktab.dat"), validFile(0));
        QVERIFY(loadTaskFile());
        t.taskCount = 2;
        for (int r = 1; r <= 2; ++r) {
            t.rows[size_t(r)] = (*parseTaskFile(validFile(1)))[1];
            t.at(r, Field::number) = QString::number(r);
            t.at(r, Field::startDate) = datetext::shortDate(day);
            t.at(r, Field::startTime) = datetext::canonicalTime(time, t.clock24);
        }
        t.at(2, Field::startDate) = QStringLiteral("whenever"); // unreadable texts stay as they are
        QVERIFY(saveTaskFile());
        QVERIFY(folder.read(QStringLiteral("sktab.dat")).contains("1" + written));
        QCOMPARE(recordedTaskFileLocale(), writer);

        datetext::setLocale(QLocale(reader));
        QVERIFY(loadTaskFile());
        QCOMPARE(datetext::parseDate(t.at(1, Field::startDate)), std::optional<QDate>(day));
        QCOMPARE(datetext::parseTime(t.at(1, Field::startTime)), std::optional<QTime>(time));
        QCOMPARE(t.at(2, Field::startDate), QStringLiteral("whenever"));
        QVERIFY(saveTaskFile());
        QVERIFY(folder.read(QStringLiteral("sktab.dat")).contains("1" + rewritten));
        QVERIFY(folder.read(QStringLiteral("sktab.bak")).contains("1" + written));
        QCOMPARE(recordedTaskFileLocale(), reader);
        QCOMPARE(recordedBackupLocale(), writer);

        // Loaded again under the same locale, nothing moves.
        QVERIFY(loadTaskFile());
        QCOMPARE(datetext::parseDate(t.at(1, Field::startDate)), std::optional<QDate>(day));

        // The backup still holds the writer's forms; restored, it is read with them.
        folder.write(QStringLiteral("sktab.dat"), "damaged");
        prompt.answers = {PromptAnswer::Yes};
        QVERIFY(loadTaskFile());
        QCOMPARE(t.taskCount, 2);
        QCOMPARE(datetext::parseDate(t.at(1, Field::startDate)), std::optional<QDate>(day));
        QCOMPARE(datetext::parseTime(t.at(1, Field::startTime)), std::optional<QTime>(time));
        QCOMPARE(recordedTaskFileLocale(), writer);
    }

    // Each data folder keeps the record of the locale that wrote its own file: B written under
    // en_GB, then A under en_US, then B loaded under en_GB again still reads 01/02/2099 as the
    // first of February.
    void eachFolderKeepsItsOwnLocaleRecord()
    {
        const QDate february(2099, 2, 1);
        ScriptedPrompt prompt;
        QTemporaryDir a;
        QTemporaryDir b;
        TaskTable& t = taskTable();
        const auto saveOneTaskIn = [&](const QTemporaryDir& dir, const QString& locale) {
            qputenv("SKEDO_DIR", QFile::encodeName(dir.path()));
            datetext::setLocale(QLocale(locale));
            if (!QFile::exists(dir.filePath(QStringLiteral("sktab.dat"))))
                writeDefaultTaskFile();
            QVERIFY(loadTaskFile());
            t.taskCount = 1;
            t.rows[1] = (*parseTaskFile(validFile(1)))[1];
            t.at(1, Field::startDate) = datetext::shortDate(february);
            QVERIFY(saveTaskFile());
        };
        {
            TestFolder reset; // the process-wide state; the two folders come next
            saveOneTaskIn(b, QStringLiteral("en_GB"));
            saveOneTaskIn(a, QStringLiteral("en_US"));

            qputenv("SKEDO_DIR", QFile::encodeName(b.path()));
            datetext::setLocale(QLocale(QStringLiteral("en_GB")));
            QVERIFY(loadTaskFile());
            QCOMPARE(t.at(1, Field::startDate), QStringLiteral("01/02/2099"));
            QCOMPARE(datetext::parseDate(t.at(1, Field::startDate)), std::optional<QDate>(february));
            QCOMPARE(recordedTaskFileLocale(), QStringLiteral("en_GB"));

            // A reached through another name (a link) is the same folder with the same record.
            const QString link = b.path() + QStringLiteral("-link");
            QVERIFY(QFile::link(a.path(), link));
            qputenv("SKEDO_DIR", QFile::encodeName(link));
            QCOMPARE(recordedTaskFileLocale(), QStringLiteral("en_US"));
            datetext::setLocale(QLocale(QStringLiteral("en_GB")));
            QVERIFY(loadTaskFile());
            QCOMPARE(datetext::parseDate(t.at(1, Field::startDate)), std::optional<QDate>(february));
            QFile::remove(link);
        }
    }

    // The one pair of records of earlier versions belongs to the folder "Path" named; it moves
    // there once and leaves the shared keys.
    void sharedLocaleRecordMovesToItsFolder()
    {
        ScriptedPrompt prompt;
        QTemporaryDir named;
        QTemporaryDir other;
        TestFolder reset;
        settings::setValue(settings::kPath, named.path());
        settings::setValue(settings::kSharedTaskFileLocale, QStringLiteral("en_GB"));
        settings::setValue(settings::kSharedBackupFileLocale, QStringLiteral("de_DE"));
        QFile dat(named.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(validFile(1).replace("1/25/2004", "01/02/2099"));
        dat.close();

        // The first load is of another folder: the record still goes to the named one.
        qputenv("SKEDO_DIR", QFile::encodeName(other.path()));
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        writeDefaultTaskFile();
        QVERIFY(loadTaskFile());
        QVERIFY(!settings::open()->contains(settings::kSharedTaskFileLocale));
        QVERIFY(!settings::open()->contains(settings::kSharedBackupFileLocale));
        QCOMPARE(recordedTaskFileLocale(), QStringLiteral("en_US"));

        qputenv("SKEDO_DIR", QFile::encodeName(named.path()));
        QCOMPARE(recordedTaskFileLocale(), QStringLiteral("en_GB"));
        QCOMPARE(recordedBackupLocale(), QStringLiteral("de_DE"));
        QVERIFY(loadTaskFile());
        QCOMPARE(datetext::parseDate(taskTable().at(1, Field::startDate)), std::optional<QDate>(QDate(2099, 2, 1)));
    }

    void saveWithoutFileLeavesBackup()
    {
        TestFolder folder;
        folder.write(QStringLiteral("sktab.bak"), "old backup");
        TaskTable& t = taskTable();
        t.rows[0] = *parseTaskFile(settingsLine())->begin();
        QVERIFY(saveTaskFile());
        QCOMPARE(folder.read(QStringLiteral("sktab.bak")), QByteArray("old backup"));
        QCOMPARE(folder.read(QStringLiteral("sktab.dat")), settingsLine());
    }

    void defaultFile()
    {
        TestFolder folder;
        taskTable().at(3, Field::task) = QStringLiteral("left over");
        writeDefaultTaskFile();
        QCOMPARE(folder.read(QStringLiteral("sktab.dat")), defaultSettingsLine());
        QVERIFY(taskTable().at(3, Field::task).isEmpty());
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        verifyDefaultTable();
        // Every load records where the files live, also when another folder was recorded before.
        QCOMPARE(settings::value(settings::kPath).toString(), QDir(folder.path()).absolutePath());
        // The trailing separator survives a save and a load unchanged.
        QVERIFY(saveTaskFile());
        QCOMPARE(folder.read(QStringLiteral("sktab.dat")), defaultSettingsLine());
    }

    void refreshWritesCanonicalForms_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("canonicalDate");
        QTest::addColumn<QString>("canonicalTime");
        QTest::newRow("us default conversion") << "en_US"
                                               << "1/25/2004 10:00:00 AM"
                                               << "5:05:07 PM"
                                               << "1/25/2004"
                                               << "05:05 PM";
        QTest::newRow("us month end") << "en_US"
                                      << "03/31/26"
                                      << "17:05"
                                      << "3/31/2026"
                                      << "05:05 PM";
        QTest::newRow("us unreadable") << "en_US"
                                       << "someday"
                                       << "late"
                                       << "someday"
                                       << "late";
        QTest::newRow("gb default conversion") << "en_GB"
                                               << "25/01/2004 10:00:00"
                                               << "17:05:07"
                                               << "25/01/2004"
                                               << "17:05";
        QTest::newRow("gb hh:mm AMPM") << "en_GB"
                                       << "25/01/2004"
                                       << "05:05 PM"
                                       << "25/01/2004"
                                       << "17:05";
    }

    void refreshWritesCanonicalForms()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, canonicalDate);
        QFETCH(QString, canonicalTime);
        TestFolder folder;
        datetext::setLocale(QLocale(localeName));
        TaskTable& t = taskTable();
        t.clock24 = datetext::clock24();
        t.taskCount = 1;
        t.at(1, Field::number) = QStringLiteral("1");
        t.at(1, Field::startDate) = date;
        t.at(1, Field::startTime) = time;
        int redraws = 0;
        QObject::connect(&hooks(), &WindowHooks::redrawTaskGrid, [&] { ++redraws; });
        refreshTaskList();
        QCOMPARE(t.at(1, Field::startDate), canonicalDate);
        QCOMPARE(t.at(1, Field::startTime), canonicalTime);
        QCOMPARE(redraws, 1);
    }

    // Refreshes after a change read only what changed, yet always give what a reading of every row
    // gives: after a text is edited by hand, the locale changes, a scoped locale ends, or the clock
    // switches between 12 and 24 hours.
    void refreshMatchesAFullReading_data()
    {
        QTest::addColumn<QString>("firstLocale");
        QTest::addColumn<QString>("secondLocale");
        QTest::newRow("us then gb") << "en_US"
                                    << "en_GB";
        QTest::newRow("gb then de") << "en_GB"
                                    << "de_DE";
        QTest::newRow("de then us") << "de_DE"
                                    << "en_US";
    }
    void refreshMatchesAFullReading()
    {
        QFETCH(QString, firstLocale);
        QFETCH(QString, secondLocale);
        TestFolder folder;
        TaskTable& t = taskTable();
        const QStringList dates = {"1/25/2004", "25/01/2004", "2004-01-25", "25.01.2004", "someday", "", "03/31/26"};
        const QStringList times = {"02:30 AM", "14:30", "2:30:00 PM", "late", "", "14:30:05", "12:00 AM"};
        const auto fill = [&] {
            t.taskCount = int(dates.size());
            for (int r = 1; r <= t.taskCount; ++r) {
                t.at(r, Field::number) = QString::number(r);
                t.at(r, Field::startDate) = dates[r - 1];
                t.at(r, Field::startTime) = times[r - 1];
            }
        };
        // What the refresh gives when it reads every row, as the first refresh ever does.
        const auto fullReading = [&] {
            QStringList expected;
            for (int r = 1; r <= t.taskCount; ++r) {
                const QString& d = t.at(r, Field::startDate);
                const QString& h = t.at(r, Field::startTime);
                const auto date = datetext::parseDate(d);
                const auto time = datetext::parseTime(h);
                expected << (date ? datetext::shortDate(*date) : d)
                         << (time ? datetext::canonicalTime(*time, t.clock24) : h);
            }
            return expected;
        };
        const auto starts = [&] {
            QStringList texts;
            for (int r = 1; r <= t.taskCount; ++r)
                texts << t.at(r, Field::startDate) << t.at(r, Field::startTime);
            return texts;
        };
        const auto refreshAndCompare = [&](const char* step) {
            const QStringList expected = fullReading();
            refreshTaskList();
            QVERIFY2(starts() == expected, step);
            // A second refresh changes nothing.
            refreshTaskList();
            QVERIFY2(starts() == expected, step);
        };

        datetext::setLocale(QLocale(firstLocale));
        t.clock24 = datetext::clock24();
        fill();
        refreshAndCompare("first locale");
        t.at(2, Field::startDate) = QStringLiteral("2004-02-29");
        t.at(3, Field::startTime) = QStringLiteral("9:05:00 PM");
        refreshAndCompare("edited by hand");
        t.clock24 = !t.clock24;
        refreshAndCompare("clock switched");
        {
            const datetext::ScopedLocale scoped{QLocale(secondLocale)};
            refreshAndCompare("scoped locale");
        }
        refreshAndCompare("scoped locale ended");
        datetext::setLocale(QLocale(secondLocale));
        fill();
        refreshAndCompare("second locale");
        datetext::setFastParsing(false);
        refreshAndCompare("general parsing");
        datetext::setFastParsing(true);
    }

    // Saves asked for within one batch (one pass of a timer handler) reach the disk once, at its
    // end, with the backup of the file as it was before the batch; without a batch every save is
    // written at once. A wait that lets the event loop run writes the pending save first.
    void savesOfABatchAreWrittenOnceAtItsEnd()
    {
        TestFolder folder;
        const QByteArray original = validFile(3);
        folder.write(QStringLiteral("sktab.dat"), original);
        QVERIFY(loadTaskFile());
        TaskTable& t = taskTable();
        int redraws = 0;
        QObject::connect(&hooks(), &WindowHooks::redrawTaskGrid, [&] { ++redraws; });
        {
            const SaveBatch batch;
            for (int r = 1; r <= 3; ++r) {
                t.at(r, Field::description) = QStringLiteral("changed %1").arg(r);
                t.at(r, Field::startTime) = QStringLiteral("3:00:00 PM");
                QVERIFY(saveTaskFile());
                // The table is refreshed at every save, the file only at the end.
                QCOMPARE(t.at(r, Field::startTime), QStringLiteral("03:00 PM"));
                QCOMPARE(folder.read(QStringLiteral("sktab.dat")), original);
            }
            QCOMPARE(redraws, 3);
        }
        const QByteArray saved = folder.read(QStringLiteral("sktab.dat"));
        QCOMPARE(saved, composeTaskFile(t));
        QVERIFY(saved.contains("-!-03:00 PM-!-"));
        QVERIFY(saved.contains("-!-changed 3-!-"));
        QCOMPARE(folder.read(QStringLiteral("sktab.bak")), original);
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("sktab.dat.tmp"))));

        // Nothing pending: the end of a batch writes nothing.
        folder.write(QStringLiteral("sktab.bak"), "untouched");
        {
            const SaveBatch batch;
        }
        QCOMPARE(folder.read(QStringLiteral("sktab.bak")), QByteArray("untouched"));

        // A pending save is written before other handlers may run, and only once.
        {
            const SaveBatch batch;
            t.at(1, Field::description) = QStringLiteral("before the wait");
            saveTaskFile();
            writePendingSave();
            QCOMPARE(folder.read(QStringLiteral("sktab.dat")), composeTaskFile(t));
            QCOMPARE(folder.read(QStringLiteral("sktab.bak")), saved);
            folder.write(QStringLiteral("sktab.bak"), "untouched");
        }
        QCOMPARE(folder.read(QStringLiteral("sktab.bak")), QByteArray("untouched"));

        // A handler run in an event loop nested inside the batch (an e-mail's wait, a message box)
        // saves at once, and the changes held back go with it.
        {
            const SaveBatch batch;
            t.at(1, Field::description) = QStringLiteral("held back");
            saveTaskFile();
            QByteArray inNestedHandler;
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                t.at(3, Field::description) = QStringLiteral("nested handler");
                saveTaskFile();
                inNestedHandler = folder.read(QStringLiteral("sktab.dat"));
                loop.quit();
            });
            loop.exec();
            QVERIFY(inNestedHandler.contains("-!-held back-!-"));
            QVERIFY(inNestedHandler.contains("-!-nested handler-!-"));
            folder.write(QStringLiteral("sktab.bak"), "untouched");
        }
        QCOMPARE(folder.read(QStringLiteral("sktab.bak")), QByteArray("untouched"));

        // Outside a batch the save is written at once.
        t.at(2, Field::description) = QStringLiteral("at once");
        QVERIFY(saveTaskFile());
        QCOMPARE(folder.read(QStringLiteral("sktab.dat")), composeTaskFile(t));
        QObject::disconnect(&hooks(), &WindowHooks::redrawTaskGrid, nullptr, nullptr);
    }

    // Within a batch a refresh leaves the start texts' forms to its end, and a row's own save puts
    // only that row in form; whatever the batch writes, and the table after it, are in canonical
    // form all the same.
    void formsOfABatchAreSettledBeforeItsWrite()
    {
        TestFolder folder;
        folder.write(QStringLiteral("sktab.dat"), validFile(3));
        QVERIFY(loadTaskFile());
        TaskTable& t = taskTable();
        {
            const SaveBatch batch;
            t.at(2, Field::startTime) = QStringLiteral("3:00:00 PM");
            refreshTaskList();
            t.at(1, Field::startTime) = QStringLiteral("4:00:00 PM");
            QVERIFY(saveTaskRow(1));
            QCOMPARE(t.at(1, Field::startTime), QStringLiteral("04:00 PM"));
        }
        QCOMPARE(t.at(2, Field::startTime), QStringLiteral("03:00 PM"));
        const QByteArray saved = folder.read(QStringLiteral("sktab.dat"));
        QCOMPARE(saved, composeTaskFile(t));
        QVERIFY(saved.contains("-!-03:00 PM-!-"));
        QVERIFY(saved.contains("-!-04:00 PM-!-"));
        // Outside a batch a refresh puts every row in form at once.
        t.at(3, Field::startTime) = QStringLiteral("5:00:00 PM");
        refreshTaskList();
        QCOMPARE(t.at(3, Field::startTime), QStringLiteral("05:00 PM"));
    }

    // Each recovery path: what the folder holds, the answers given, the boxes shown, the outcome, and
    // the files kept before the recovery replaced them (a box that names a kept file ends with it).
    void recovery_data()
    {
        QTest::addColumn<QByteArray>("dat"); // "missing" for no file
        QTest::addColumn<QByteArray>("bak");
        QTest::addColumn<QList<int>>("answers"); // 1 Yes, 0 No
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("named"); // per box: the kept file it names, or empty
        QTest::addColumn<QStringList>("kept");  // "name=dat" or "name=bak": what the kept file holds
        QTest::addColumn<bool>("continues");
        QTest::addColumn<int>("tasks");
        const QByteArray missing = "missing";
        const QByteArray bad = "garbage";
        const QString exitCaption = QStringLiteral("Exit Skedo?");
        const QString datKept = QStringLiteral("sktab.dat.invalid-20270105-093000");
        const QString bakKept = QStringLiteral("sktab.bak.invalid-20270105-093000");
        const QString bakUnused = QStringLiteral("sktab.bak.unused-20270105-093000");
        QTest::newRow("not found, restore")
            << missing << validFile(2) << QList<int>{1} << QStringList{"File Not Found!"}
            << QStringList{kNotFoundRestore} << QStringList{""} << QStringList{} << true << 2;
        QTest::newRow("not found, no restore")
            << missing << validFile(2) << QList<int>{0} << QStringList{"File Not Found!"}
            << QStringList{kNotFoundRestore} << QStringList{""} << QStringList{bakUnused + "=bak"} << true << 0;
        QTest::newRow("not found, restore invalid backup")
            << missing << bad << QList<int>{1, 1, 1} << QStringList{"File Not Found!", "Invalid File!", exitCaption}
            << QStringList{kNotFoundRestore, kInvalidRestore, kBackupInvalid} << QStringList{"", datKept, bakKept}
            << QStringList{datKept + "=bak", bakKept + "=bak"} << true << 0;
        QTest::newRow("not found, no backup, continue")
            << missing << missing << QList<int>{1} << QStringList{exitCaption} << QStringList{"not found exit"}
            << QStringList{""} << QStringList{} << true << 0;
        QTest::newRow("not found, no backup, end")
            << missing << missing << QList<int>{0} << QStringList{exitCaption} << QStringList{"not found exit"}
            << QStringList{""} << QStringList{} << false << 0;
        QTest::newRow("invalid, restore")
            << bad << validFile(3) << QList<int>{1} << QStringList{"Invalid File!"} << QStringList{kInvalidRestore}
            << QStringList{datKept} << QStringList{datKept + "=dat"} << true << 3;
        QTest::newRow("invalid, no restore")
            << bad << validFile(3) << QList<int>{0} << QStringList{"Invalid File!"} << QStringList{kInvalidRestore}
            << QStringList{datKept} << QStringList{datKept + "=dat", bakUnused + "=bak"} << true << 0;
        QTest::newRow("invalid, backup invalid too, continue")
            << bad << bad << QList<int>{1, 1} << QStringList{"Invalid File!", exitCaption}
            << QStringList{kInvalidRestore, kBackupInvalid} << QStringList{datKept, bakKept}
            << QStringList{datKept + "=dat", bakKept + "=bak"} << true << 0;
        QTest::newRow("invalid, backup invalid too, end")
            << bad << bad << QList<int>{1, 0} << QStringList{"Invalid File!", exitCaption}
            << QStringList{kInvalidRestore, kBackupInvalid} << QStringList{datKept, bakKept}
            << QStringList{datKept + "=dat", bakKept + "=bak"} << false << 0;
        QTest::newRow("invalid, no backup, continue")
            << bad << missing << QList<int>{1} << QStringList{exitCaption} << QStringList{kInvalidExit}
            << QStringList{datKept} << QStringList{datKept + "=dat"} << true << 0;
        QTest::newRow("invalid, no backup, end")
            << bad << missing << QList<int>{0} << QStringList{exitCaption} << QStringList{kInvalidExit}
            << QStringList{datKept} << QStringList{datKept + "=dat"} << false << 0;
    }

    void recovery()
    {
        QFETCH(QByteArray, dat);
        QFETCH(QByteArray, bak);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, named);
        QFETCH(QStringList, kept);
        QFETCH(bool, continues);
        QFETCH(int, tasks);
        TestFolder folder;
        setClock(&clock);
        watchShutdown();
        if (dat != "missing")
            folder.write(QStringLiteral("sktab.dat"), dat);
        if (bak != "missing")
            folder.write(QStringLiteral("sktab.bak"), bak);
        ScriptedPrompt prompt;
        for (int a : answers)
            prompt.answers.push_back(a ? PromptAnswer::Yes : PromptAnswer::No);

        QCOMPARE(loadTaskFile(), continues);
        QCOMPARE(prompt.unexpected, 0);
        QCOMPARE(prompt.shown.size(), captions.size());
        for (int i = 0; i < captions.size(); ++i) {
            const ShownBox& box = prompt.shown[i];
            QCOMPARE(box.icon, PromptIcon::Critical);
            QCOMPARE(box.buttons, PromptButtons::YesNo);
            QCOMPARE(box.caption, captions[i]);
            const QString text = texts[i] == QLatin1String("not found exit") ? notFoundExit() : texts[i];
            QCOMPARE(box.text, withKept(text, named[i].isEmpty() ? QString() : folder.file(named[i])));
        }
        // Each kept file holds the bytes of the file it was kept from, and the log says where it is.
        const QByteArray log = folder.read(QStringLiteral("sktab.log"));
        for (const QString& entry : kept) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            QCOMPARE(folder.read(name), entry.endsWith(QLatin1String("=dat")) ? dat : bak);
            QVERIFY2(log.contains(("was kept as " + folder.file(name) + ".").toUtf8()), log.constData());
        }
        QCOMPARE(QDir(folder.path()).entryList({"*.invalid-*", "*.unused-*"}, QDir::Files).size(), kept.size());
        QCOMPARE(processFlags().closingByProgram, !continues);
        QCOMPARE(shutdowns, continues ? 0 : 1);
        QCOMPARE(trayRemoved, continues ? 0 : 1);
        if (!continues)
            return;
        QCOMPARE(taskTable().taskCount, tasks);
        if (tasks == 0)
            verifyDefaultTable();
        QVERIFY(parseTaskFile(folder.read(QStringLiteral("sktab.dat"))));
    }

    // A first run (the data folder made by this start, nothing in it) asks nothing and writes the
    // default file; the same empty folder met again, once in use, still asks.
    void firstRunAsksNothing()
    {
        TestFolder folder;
        const QByteArray before = qgetenv("SKEDO_DIR");
        const QString fresh = folder.file(QStringLiteral("new/skedo"));
        qputenv("SKEDO_DIR", QFile::encodeName(fresh));
        ScriptedPrompt prompt;
        QVERIFY(loadTaskFile());
        QCOMPARE(prompt.shown.size(), 0);
        QFile written(fresh + QStringLiteral("/sktab.dat"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(parseTaskFile(written.readAll()));
        written.close();
        QCOMPARE(taskTable().taskCount, 0);

        QFile::remove(fresh + QStringLiteral("/sktab.dat"));
        // The next start finds the folder it made last time.
        qputenv("SKEDO_DIR", QFile::encodeName(folder.path()));
        dataFolder();
        qputenv("SKEDO_DIR", QFile::encodeName(fresh));
        prompt.answers.push_back(PromptAnswer::Yes);
        QVERIFY(loadTaskFile());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.last().text, notFoundExit());
        qputenv("SKEDO_DIR", before);
    }

    // The damaged files a user meets, answered the way a headless start answers (the first button),
    // followed by the start-up save: the original bytes survive beside the files, the question
    // names where, and neither sktab.dat nor sktab.bak is left holding the default over them.
    void invalidKindsAreKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("withBackup");
        QByteArray tenMegabytes = settingsLine() + taskRow(1, QStringLiteral("/bin/true"));
        tenMegabytes.replace("nightly backup", QByteArray(10 * 1024 * 1024, 'd'));
        QByteArray shortRow = validFile(3);
        shortRow += "4-!-/bin/short-!-1/25/2004\r\n";
        for (bool backup : {false, true}) {
            const char* with = backup ? "with backup" : "no backup";
            QTest::addRow("501 task lines, %s", with) << validFile(501) << backup;
            QTest::addRow("10 MB field, %s", with) << tenMegabytes << backup;
            QTest::addRow("one short row, %s", with) << shortRow << backup;
            QTest::addRow("no header, %s", with) << validFile(2).mid(3) << backup;
        }
    }

    void invalidKindsAreKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, withBackup);
        TestFolder folder;
        setClock(&clock);
        watchShutdown();
        folder.write(QStringLiteral("sktab.dat"), content);
        if (withBackup)
            folder.write(QStringLiteral("sktab.bak"), validFile(2));
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes};
        QVERIFY(loadTaskFile());
        QVERIFY(saveTaskFile());

        const QString kept = folder.file(QStringLiteral("sktab.dat.invalid-20270105-093000"));
        QCOMPARE(folder.read(QStringLiteral("sktab.dat.invalid-20270105-093000")), content);
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.last().text.endsWith(QStringLiteral("The file has been kept as ") + kept + "."));
        QVERIFY(folder.read(QStringLiteral("sktab.log")).contains(("- sktab.dat was kept as " + kept + ".").toUtf8()));
        // With a backup the answer restores it, and the save then backs up the restored tasks.
        QCOMPARE(taskTable().taskCount, withBackup ? 2 : 0);
        if (withBackup)
            QCOMPARE(folder.read(QStringLiteral("sktab.bak")), validFile(2));
    }

    // After the backup branch the count starts again: a later invalid file asks the first question.
    void countReturnsToZeroAfterBackupQuestion()
    {
        TestFolder folder;
        watchShutdown();
        folder.write(QStringLiteral("sktab.dat"), "bad");
        folder.write(QStringLiteral("sktab.bak"), "bad");
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        QVERIFY(loadTaskFile());
        folder.write(QStringLiteral("sktab.dat"), "bad again");
        prompt.answers = {PromptAnswer::No};
        QVERIFY(loadTaskFile());
        QCOMPARE(prompt.shown.last().caption, QStringLiteral("Invalid File!"));
    }

    // A folder where the default file cannot be written: one question, then the default table in
    // memory, not the same questions over and over.
    void unwritableDefaultFileAsksOnce()
    {
        TestFolder folder;
        watchShutdown();
        folder.write(QStringLiteral("sktab.dat"), "bad");
        // A folder at the temporary name of every write, which a save cannot remove.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("sktab.dat.tmp/inside")));
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes};
        QVERIFY(loadTaskFile());
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.last().text.startsWith(kInvalidExit + "The file has been kept as "));
        verifyDefaultTable();
        QVERIFY(!saveTaskFile());
        QCOMPARE(shutdowns, 0);
    }

    // Whatever the file holds, a load never crashes or hangs: it takes the invalid-file path.
    void badInput_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QByteArray>("content");
        QByteArray binary(64 * 1024, '\0');
        QRandomGenerator random(42);
        for (char& c : binary)
            c = static_cast<char>(random.bounded(256));
        QByteArray tenThousand = settingsLine();
        for (int i = 1; i <= 10000; ++i)
            tenThousand += taskRow(i, QStringLiteral("/bin/true"));
        QByteArray tenThousandJunk;
        for (int i = 0; i < 10000; ++i)
            tenThousandJunk += "line " + QByteArray::number(i) + "\n";
        for (const char* name : {"en_US", "en_GB"}) {
            QTest::addRow("%s binary", name) << name << binary;
            QTest::addRow("%s binary after header", name) << name << (settingsLine() + binary);
            QTest::addRow("%s 1 MB line", name) << name << QByteArray(1024 * 1024, 'x');
            QTest::addRow("%s 1 MB line after header", name)
                << name << (settingsLine() + QByteArray(1024 * 1024, '-') + "\r\n");
            QTest::addRow("%s no separators", name) << name << QByteArray("Number Task Start Date\r\nmore\r\n");
            QTest::addRow("%s 10,000 task lines", name) << name << tenThousand;
            QTest::addRow("%s 10,000 lines", name) << name << tenThousandJunk;
            QTest::addRow("%s empty", name) << name << QByteArray();
            QTest::addRow("%s NUL in header", name)
                << name << validFile(1).replace("Task-!-", QByteArray("Ta\0k-!-", 7));
        }
    }

    void badInput()
    {
        QFETCH(QString, localeName);
        QFETCH(QByteArray, content);
        datetext::setLocale(QLocale(localeName));
        TestFolder folder;
        watchShutdown();
        folder.write(QStringLiteral("sktab.dat"), content);
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::No};
        QVERIFY(!loadTaskFile());
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.last().text.startsWith(kInvalidExit + "The file has been kept as "));
        QCOMPARE(shutdowns, 1);
    }
};

QTEST_GUILESS_MAIN(TaskFileTest)
#include "test_taskfile.moc"
