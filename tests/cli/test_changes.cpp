// Commands that change tasks while no copy of Skedo runs: the task file is changed under the data
// folder's lock through the store's save (the previous file kept as sktab.bak), bad input changes
// nothing, and commands started together all land.
#include "CommandRun.h"

#include "store/TaskFileFormat.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace commandrun;
using namespace skedo;

namespace {

std::vector<TaskRow> tasksIn(const QString& folder)
{
    std::vector<TaskRow> rows;
    const std::optional<TaskFileRows> parsed = parseTaskFile(readAll(folder + QStringLiteral("/sktab.dat")));
    if (parsed)
        rows.assign(parsed->begin() + 1, parsed->end());
    return rows;
}

} // namespace

class ChangesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> data_;
    QTemporaryDir config_;

    QProcessEnvironment env() const
    {
        // No bus listens here: a desktop without a session bus, and so no running copy to find.
        return environment(data_->path(), config_.path(),
                           QStringLiteral("unix:path=") + config_.filePath(QStringLiteral("no-bus")));
    }
    Run skedo(const QStringList& arguments) const { return command(env(), arguments); }
    QString file(const char* name) const { return data_->filePath(QLatin1String(name)); }

    QStringList addArguments(const QString& description) const
    {
        return {QStringLiteral("add"),    QStringLiteral("--program"),     QStringLiteral("/bin/true"),
                QStringLiteral("--rule"), QStringLiteral("weekdays"),      QStringLiteral("--start"),
                tomorrowAt("10:30"),      QStringLiteral("--description"), description};
    }

private Q_SLOTS:
    void init() { data_ = std::make_unique<QTemporaryDir>(); }

    void changesTheFileUnderTheLock()
    {
        Run r = skedo(addArguments(QStringLiteral("first")));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("1\n"));
        r = skedo({QStringLiteral("add"), QStringLiteral("--reminder"), QStringLiteral("Call the bank"),
                   QStringLiteral("--rule"), QStringLiteral("monthly on 15"), QStringLiteral("--start"),
                   tomorrowAt("09:00")});
        QCOMPARE(r.exitCode, 0);
        std::vector<TaskRow> rows = tasksIn(data_->path());
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0][Field::frequency], QStringLiteral("Daily mon tue wed thu fri"));
        QCOMPARE(rows[0][Field::description], QStringLiteral("first"));
        QCOMPARE(rows[1][Field::task], kReminderMarker);
        QCOMPARE(rows[1][Field::description], QStringLiteral("Call the bank"));
        QCOMPARE(rows[1][Field::frequency], QStringLiteral("Monthly 15"));
        // The editor's rule: a monthly start moves to its day.
        QVERIFY2(rows[1][Field::startDate].contains(QStringLiteral("/15/")), qPrintable(rows[1][Field::startDate]));

        const QByteArray beforeEdit = readAll(file("sktab.dat"));
        r = skedo({QStringLiteral("edit"), QStringLiteral("1"), QStringLiteral("--args"), QStringLiteral("-v now"),
                   QStringLiteral("--stop-after"), QStringLiteral("2h"), QStringLiteral("--priority"),
                   QStringLiteral("low"), QStringLiteral("--wait-for"), QStringLiteral("/tmp/a"),
                   QStringLiteral("--wait-for"), QStringLiteral("/tmp/b"), QStringLiteral("--skip-holidays")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readAll(file("sktab.bak")), beforeEdit); // the file it replaced was kept first
        rows = tasksIn(data_->path());
        QCOMPARE(rows[0][Field::arguments], QStringLiteral("-v now"));
        QCOMPARE(rows[0][Field::argsCheck], QStringLiteral("1"));
        QCOMPARE(rows[0][Field::stopAfter], QStringLiteral("Hours 2"));
        QCOMPARE(rows[0][Field::priority], QStringLiteral("l"));
        QCOMPARE(rows[0][Field::requiredFiles], QStringLiteral("/tmp/a /tmp/b"));
        QCOMPARE(rows[0][Field::skipHolidays], QStringLiteral("1"));
        QCOMPARE(rows[0][Field::description], QStringLiteral("first")); // what was not given stays

        // The policies: each given key set, the others kept.
        QCOMPARE(skedo({QStringLiteral("edit"), QStringLiteral("1"), QStringLiteral("--retry"), QStringLiteral("3"),
                        QStringLiteral("--overlap"), QStringLiteral("queue-one")})
                     .exitCode,
                 0);
        QCOMPARE(skedo({QStringLiteral("edit"), QStringLiteral("1"), QStringLiteral("--missed=once"),
                        QStringLiteral("--retry"), QStringLiteral("2")})
                     .exitCode,
                 0);
        QCOMPARE(tasksIn(data_->path())[0][Field::reserved14], QStringLiteral("missed=once retry=2 overlap=queue-one"));

        QCOMPARE(skedo({QStringLiteral("disable"), QStringLiteral("1")}).exitCode, 0);
        QCOMPARE(tasksIn(data_->path())[0][Field::status], QStringLiteral("Inactive"));
        QCOMPARE(skedo({QStringLiteral("enable"), QStringLiteral("1")}).exitCode, 0);
        QCOMPARE(tasksIn(data_->path())[0][Field::status], QStringLiteral("Active"));
        QCOMPARE(skedo({QStringLiteral("remove"), QStringLiteral("1")}).exitCode, 0);
        rows = tasksIn(data_->path());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0][Field::number], QStringLiteral("1")); // the reminder moved up
        QCOMPARE(rows[0][Field::task], kReminderMarker);
    }

    void runAndStopNeedTheRunningProgram()
    {
        QCOMPARE(skedo(addArguments(QStringLiteral("x"))).exitCode, 0);
        for (const char* word : {"run", "stop"}) {
            const Run r = skedo({QLatin1String(word), QStringLiteral("1")});
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains("Skedo is not running"), r.err.constData());
        }
    }

    void badInputChangesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("says");
        const QString start = tomorrowAt("10:30");
        const QStringList base{"--program", "/bin/true", "--rule", "daily", "--start", start};
        auto add = [&](const QStringList& more) { return QStringList{"add"} + base + more; };
        QTest::newRow("rule that does not read")
            << QStringList{"add", "--program", "/bin/true", "--rule", "every other tuesday", "--start", start} << 1
            << QByteArray("rule: the rule \"every other tuesday\" does not read");
        QTest::newRow("missing program") << QStringList{"add",     "--program", "/no/such/program", "--rule", "daily",
                                                        "--start", start}
                                         << 1 << QByteArray("program: Unable to locate /no/such/program");
        QTest::newRow("start in the past")
            << QStringList{"add", "--program", "/bin/true", "--rule", "daily", "--start", "2001-01-01 10:00"} << 1
            << QByteArray("start: Invalid start date. Start date cannot be prior to current day.");
        QTest::newRow("start that does not read")
            << QStringList{"add", "--program", "/bin/true", "--rule", "daily", "--start", "tomorrow"} << 1
            << QByteArray("start: the start \"tomorrow\" does not read");
        QTest::newRow("separator in the description")
            << add({"--description", "backup -!- nightly"}) << 1
            << QByteArray("the \"Task Description or Comments\" field cannot contain \"-!-\"");
        QTest::newRow("separator in the arguments")
            << add({"--args", "a-!-b"}) << 1 << QByteArray("\"Command Line Arguments\" field cannot contain");
        QTest::newRow("file without a full path")
            << add({"--wait-for", "today.txt"}) << 1 << QByteArray("wait-for: Since you have selected");
        QTest::newRow("limit out of range") << add({"--stop-after", "30h"}) << 1 << QByteArray("stop-after: give 1h");
        QTest::newRow("unknown priority") << add({"--priority", "urgent"}) << 1 << QByteArray("priority: give high");
        QTest::newRow("e-mail without a server")
            << add({"--mail-on-launch", "me@example.org"}) << 1 << QByteArray("Unable to locate your email server");
        QTest::newRow("policy value out of range")
            << add({"--retry", "11"}) << 1 << QByteArray("retry: \"11\" is not a value of this policy");
        QTest::newRow("unknown overlap") << add({"--overlap", "both"}) << 1 << QByteArray("skip, queue-one");
        QTest::newRow("program and reminder")
            << add({"--reminder", "hello"}) << 1 << QByteArray("a task runs a program or shows a reminder, not both");
        QTest::newRow("no start") << QStringList{"add", "--program", "/bin/true", "--rule", "daily"} << 1
                                  << QByteArray("start: a task needs a start");
        QTest::newRow("unknown task number")
            << QStringList{"edit", "7", "--description", "x"} << 1 << QByteArray("there is no task number 7");
        QTest::newRow("unknown option") << add({"--colour", "red"}) << 2 << QByteArray("Usage: skedo");
        QTest::newRow("edit without a setting") << QStringList{"edit", "1"} << 2 << QByteArray("at least one setting");
        QTest::newRow("settings on remove")
            << QStringList{"remove", "1", "--rule", "daily"} << 2 << QByteArray("remove takes no task settings");
        QTest::newRow("remove of no number")
            << QStringList{"remove", "one"} << 1 << QByteArray("there is no task number one");
    }
    void badInputChangesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, says);
        QCOMPARE(skedo(addArguments(QStringLiteral("kept"))).exitCode, 0);
        const QByteArray before = readAll(file("sktab.dat"));
        const Run r = skedo(arguments);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(says), r.err.constData());
        QCOMPARE(readAll(file("sktab.dat")), before);
    }

    // A folder at the backup's name fails the copy made before every write, and so every save:
    // a change that does not reach the file is a refusal, not a success.
    void aSaveThatFailsIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("add") << addArguments(QStringLiteral("second"));
        QTest::newRow("edit") << QStringList{"edit", "1", "--description", "renamed"};
        QTest::newRow("disable") << QStringList{"disable", "1"};
        QTest::newRow("remove") << QStringList{"remove", "1"};
    }
    void aSaveThatFailsIsRefused()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(skedo(addArguments(QStringLiteral("kept"))).exitCode, 0);
        const QByteArray before = readAll(file("sktab.dat"));
        QVERIFY(QFile::remove(file("sktab.bak")) || !QFile::exists(file("sktab.bak")));
        QVERIFY(QDir(data_->path()).mkdir(QStringLiteral("sktab.bak")));
        const Run r = skedo(arguments);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("the task file could not be written"), r.err.constData());
        QCOMPARE(readAll(file("sktab.dat")), before);
    }

    void the501stTaskIsRefused()
    {
        auto table = std::make_unique<TaskTable>();
        const QStringList header = kTaskFileHeader.split(kFieldSeparator);
        for (int f = 0; f < header.size(); ++f)
            table->at(0, f) = header[f];
        for (int r = 1; r <= kMaxTasks; ++r) {
            table->at(r, Field::number) = QString::number(r);
            table->at(r, Field::task) = QStringLiteral("/bin/true");
            table->at(r, Field::startDate) = QStringLiteral("12/25/2030");
            table->at(r, Field::startTime) = QStringLiteral("10:00 AM");
            table->at(r, Field::status) = QStringLiteral("Active");
            table->at(r, Field::frequency) = QStringLiteral("Minute 15");
        }
        table->taskCount = kMaxTasks;
        QFile f(file("sktab.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(composeTaskFile(*table));
        f.close();
        const QByteArray before = readAll(file("sktab.dat"));
        const Run r = skedo(addArguments(QStringLiteral("one too many")));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Skedo can schedule a maximum of 500 tasks"), r.err.constData());
        QCOMPARE(readAll(file("sktab.dat")), before);
    }

    void aHeldLockWithoutAnAnswerIsSaid()
    {
        QCOMPARE(skedo(addArguments(QStringLiteral("x"))).exitCode, 0);
        const QByteArray before = readAll(file("sktab.dat"));
        // Held by this live process, which answers on no bus: a copy that hangs.
        QLockFile lock(file("skedo.lock"));
        QVERIFY(lock.tryLock(0));
        const Run r = skedo({QStringLiteral("disable"), QStringLiteral("1")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("does not answer on the session bus"), r.err.constData());
        QCOMPARE(readAll(file("sktab.dat")), before);
    }

    void refusalsSpeakTheUsersLanguage()
    {
        QProcessEnvironment german = env();
        german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        const Run r = command(german, {QStringLiteral("add"), QStringLiteral("--program"), QStringLiteral("/bin/true"),
                                       QStringLiteral("--rule"), QStringLiteral("nie"), QStringLiteral("--start"),
                                       tomorrowAt("10:30")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("rule: die Regel „nie“ ist nicht lesbar"), r.err.constData());
    }

    void commandsStartedTogetherAllLand()
    {
        std::vector<std::unique_ptr<QProcess>> started;
        for (int i = 0; i < 6; ++i)
            started.push_back(startCommand(env(), addArguments(QStringLiteral("racer %1").arg(i))));
        for (auto& p : started)
            QCOMPARE(finish(*p).exitCode, 0);
        const std::vector<TaskRow> rows = tasksIn(data_->path());
        QCOMPARE(rows.size(), size_t(6));
        QStringList descriptions;
        for (const TaskRow& row : rows)
            descriptions << row[Field::description];
        descriptions.sort();
        QCOMPARE(descriptions, (QStringList{"racer 0", "racer 1", "racer 2", "racer 3", "racer 4", "racer 5"}));
    }
};

QTEST_GUILESS_MAIN(ChangesTest)
#include "test_changes.moc"
