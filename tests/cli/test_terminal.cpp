// The real skedo program run as a terminal command on a prepared data folder: its answers, its
// refusals and exit codes, and that reading leaves the folder exactly as it was.
#include "core/DateText.h"
#include "engine/RunRecord.h"
#include "store/TaskFileFormat.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace skedo;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Every file and folder below a folder, with its size and time of change.
QStringList snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size()) + QLatin1Char(' ') +
                       QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

} // namespace

class TerminalTest : public QObject {
    Q_OBJECT

    QTemporaryDir data_;
    QTemporaryDir config_;

    Run skedo(const QStringList& arguments, const QString& dataFolder = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), dataFolder.isEmpty() ? data_.path() : dataFolder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo"), arguments);
        Run r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static RunRecord run(int task, const QString& program, const QDateTime& start, int exitCode)
    {
        RunRecord r;
        r.task = task;
        r.program = program;
        r.machine = QStringLiteral("desk");
        r.due = start;
        r.start = start;
        r.end = start.addSecs(2);
        r.outcome = RunOutcome::Exited;
        r.exitCode = exitCode;
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        auto table = std::make_unique<TaskTable>();
        const QStringList header = kTaskFileHeader.split(kFieldSeparator);
        for (int f = 0; f < header.size(); ++f)
            table->at(0, f) = header[f];
        const struct {
            const char* task;
            const char* frequency;
            const char* time;
            const char* status;
        } tasks[] = {
            {"/usr/bin/backup", "Minute 15", "10:00 AM", "Active"},
            {"/usr/bin/report", "Daily mon wed fri", "06:30 PM", "Inactive"},
        };
        for (int r = 1; r <= 2; ++r) {
            const auto& t = tasks[r - 1];
            table->at(r, Field::number) = QString::number(r);
            table->at(r, Field::task) = QString::fromLatin1(t.task);
            table->at(r, Field::startDate) = QStringLiteral("12/25/2026");
            table->at(r, Field::startTime) = QString::fromLatin1(t.time);
            table->at(r, Field::status) = QString::fromLatin1(t.status);
            table->at(r, Field::frequency) = QString::fromLatin1(t.frequency);
            table->at(r, Field::description) = QStringLiteral("task %1").arg(r);
        }
        table->taskCount = 2;
        writeFile(data_.filePath(QStringLiteral("sktab.dat")), composeTaskFile(*table));
        const QDateTime first(QDate(2026, 12, 24), QTime(10, 0));
        writeFile(data_.filePath(QStringLiteral("runs.log")),
                  encodeRunRecord(run(1, QStringLiteral("/usr/bin/backup"), first, 0)) + "\n" +
                      encodeRunRecord(run(2, QStringLiteral("/usr/bin/report"), first.addSecs(60), 3)) + "\n");
    }

    void listsTheTasks()
    {
        const Run text = skedo({QStringLiteral("list")});
        QCOMPARE(text.exitCode, 0);
        const QList<QByteArray> lines = text.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], QByteArray("2\tInactive\tDaily mon wed fri\t12/25/2026 06:30 PM\t/usr/bin/report"));

        const Run json = skedo({QStringLiteral("list"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        QJsonParseError error{};
        const QJsonArray tasks = QJsonDocument::fromJson(json.out, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(tasks.size(), 2);
        QCOMPARE(tasks[0][QStringLiteral("task")].toString(), QStringLiteral("/usr/bin/backup"));
        QCOMPARE(tasks[1][QStringLiteral("status")].toString(), QStringLiteral("Inactive"));
        QCOMPARE(tasks[1][QStringLiteral("reminder")].toBool(), false);
    }

    void showsOneTask()
    {
        const Run json = skedo({QStringLiteral("show"), QStringLiteral("2"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        const QJsonObject task = QJsonDocument::fromJson(json.out).object();
        QCOMPARE(task[QStringLiteral("number")].toInt(), 2);
        QCOMPARE(task[QStringLiteral("frequency")].toString(), QStringLiteral("Daily mon wed fri"));
        QCOMPARE(task[QStringLiteral("description")].toString(), QStringLiteral("task 2"));
        const Run text = skedo({QStringLiteral("show"), QStringLiteral("1")});
        QCOMPARE(text.exitCode, 0);
        QVERIFY2(text.out.contains("Frequency: Minute 15\n"), text.out.constData());
    }

    void listsTheComingStarts_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("minute rule, three") << QStringList{"next", "1", "--count", "3"}
                                            << QByteArray("12/25/2026 10:00 AM\n12/25/2026 10:15 AM\n"
                                                          "12/25/2026 10:30 AM\n");
        // December 25 2026 is a Friday: the next named weekdays are Monday and Wednesday.
        QTest::newRow("weekday rule, GNU form") << QStringList{"next", "2", "--count=3"}
                                                << QByteArray("12/25/2026 06:30 PM\n12/28/2026 06:30 PM\n"
                                                              "12/30/2026 06:30 PM\n");
    }
    void listsTheComingStarts()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        const Run r = skedo(arguments);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
        QCOMPARE(skedo({QStringLiteral("next"), QStringLiteral("1")}).out.count('\n'), 5);
    }

    void listsTheRunHistory()
    {
        const Run all = skedo({QStringLiteral("history"), QStringLiteral("--json")});
        QCOMPARE(all.exitCode, 0);
        const QJsonArray runs = QJsonDocument::fromJson(all.out).array();
        QCOMPARE(runs.size(), 2);
        // Newest first.
        QCOMPARE(runs[0][QStringLiteral("task")].toInt(), 2);
        const Run one = skedo({QStringLiteral("history"), QStringLiteral("2")});
        QCOMPARE(one.exitCode, 0);
        QCOMPARE(one.out.count('\n'), 1);
        QVERIFY2(one.out.contains("\texit 3\t/usr/bin/report"), one.out.constData());
    }

    void exportsTheTaskFile()
    {
        const Run file = skedo({QStringLiteral("export")});
        QCOMPARE(file.exitCode, 0);
        const std::optional<TaskFileRows> rows = parseTaskFile(file.out);
        QVERIFY(rows);
        QCOMPARE(rows->size(), size_t(3));
        QCOMPARE((*rows)[2][Field::task], QStringLiteral("/usr/bin/report"));
        const Run json = skedo({QStringLiteral("export"), QStringLiteral("--json")});
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(json.out).array().size(), 2);
    }

    void refusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("unknown option") << QStringList{"--list"} << 2 << QByteArray("Usage: skedo");
        QTest::newRow("GNU form of a switch") << QStringList{"--stop"} << 2 << QByteArray("Usage: skedo");
        QTest::newRow("unknown word") << QStringList{"frobnicate"} << 2 << QByteArray("unknown command frobnicate");
        QTest::newRow("switch and more") << QStringList{"-m", "list"} << 2 << QByteArray("Usage: skedo");
        QTest::newRow("extra word") << QStringList{"list", "now"} << 2 << QByteArray("Usage: skedo");
        QTest::newRow("option of another command")
            << QStringList{"next", "1", "--json"} << 2 << QByteArray("Usage: skedo");
        QTest::newRow("count zero") << QStringList{"next", "1", "--count", "0"} << 2 << QByteArray("--count");
        QTest::newRow("count not a number")
            << QStringList{"next", "1", "--count", "many"} << 2 << QByteArray("--count");
        QTest::newRow("count without value") << QStringList{"next", "1", "--count"} << 2 << QByteArray("Usage");
        QTest::newRow("unknown task") << QStringList{"show", "9"} << 1 << QByteArray("no task number 9");
        QTest::newRow("task not a number") << QStringList{"next", "x"} << 1 << QByteArray("no task number x");
        QTest::newRow("history of unknown task") << QStringList{"history", "0"} << 1 << QByteArray("no task number 0");
    }
    void refusesWhatItCannotDo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, said);
        const Run r = skedo(arguments);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(said), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }

    void anUnreadableTaskFileIsRefused()
    {
        QTemporaryDir broken;
        writeFile(broken.filePath(QStringLiteral("sktab.dat")), "not a task file\r\n");
        const Run r = skedo({QStringLiteral("list")}, broken.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("not a valid task file"), r.err.constData());
    }

    // Run last: every command above and below has only read.
    void readingWritesNothing()
    {
        const QStringList before = snapshot(data_.path()) + snapshot(config_.path());
        for (const QStringList& arguments :
             {QStringList{"list"}, QStringList{"show", "1"}, QStringList{"next", "2"}, QStringList{"history"},
              QStringList{"export"}, QStringList{"--list"}, QStringList{"--stop"}, QStringList{"show", "7"}})
            QVERIFY(skedo(arguments).exitCode >= 0);
        QCOMPARE(snapshot(data_.path()) + snapshot(config_.path()), before);

        // A data folder that does not exist yet stays so: no folder, log or lock is made.
        const QString absent = data_.filePath(QStringLiteral("not-yet"));
        const Run r = skedo({QStringLiteral("list")}, absent);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(skedo({QStringLiteral("--list")}, absent).exitCode, 2);
        QVERIFY(!QFileInfo::exists(absent));
    }
};

QTEST_GUILESS_MAIN(TerminalTest)
#include "test_terminal.moc"
