// The policy text of a task row: every policy through the text and the task file and back, old
// files unchanged, unreadable texts kept as they were.
#include "TestFolder.h"

#include "store/TaskFileFormat.h"
#include "store/TaskPolicies.h"
#include "store/TaskTable.h"

#include <QtTest>
#include <memory>

using namespace skedo;
using namespace skedo::test;

Q_DECLARE_METATYPE(skedo::TaskPolicies)

namespace {

QStringList taskFields(int number, const QString& policyField, const QStringList& reserved = {"", "", "", ""})
{
    return QStringList{QString::number(number),
                       "/usr/bin/job",
                       "1/25/2004",
                       "02:30 AM",
                       "",
                       "Active",
                       "Daily mon tue wed thu fri",
                       "0",
                       "",
                       "1",
                       "/full",
                       "0",
                       "",
                       "",
                       policyField} +
           reserved + QStringList{"nightly backup", "1", "Hours 2", "1", "backup done", "ops@example.org", "n"};
}

QByteArray fileOf(const QList<QByteArray>& lines)
{
    QByteArray out = taskLine({"Number", "Task", "Start Date", "Start Time", "Run Task On", "Status", "Frequency",
                               "mail.example.org", "", "", "", "y"});
    for (const QByteArray& line : lines)
        out += line;
    return out;
}

// Reads the bytes as the program does and writes them back as a save does.
QByteArray readAndWrite(const QByteArray& content)
{
    const std::optional<TaskFileRows> rows = parseTaskFile(content);
    if (!rows)
        return {};
    auto table = std::make_unique<TaskTable>();
    for (size_t r = 0; r < rows->size(); ++r)
        table->rows[r] = (*rows)[r];
    table->taskCount = static_cast<int>(rows->size()) - 1;
    return composeTaskFile(*table);
}

TaskPolicies every()
{
    TaskPolicies p;
    p.runMissedOnce = true;
    p.retryCount = 10;
    p.retryDelayMinutes = 1440;
    p.retryDoubling = true;
    p.overlap = OverlapPolicy::StopAndRestart;
    p.waitForAcPower = true;
    p.waitForNetwork = true;
    p.waitDeadlineMinutes = 10080;
    p.randomDelayMinutes = 1440;
    return p;
}

} // namespace

class TestTaskPolicies : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<TaskPolicies>("policies");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, auto change, const char* text) {
            TaskPolicies p;
            change(p);
            QTest::newRow(name) << p << QString::fromLatin1(text);
        };
        row(
            "none", [](TaskPolicies&) {}, "");
        row(
            "missed once", [](TaskPolicies& p) { p.runMissedOnce = true; }, "missed=once");
        row(
            "retry", [](TaskPolicies& p) { p.retryCount = 3; }, "retry=3");
        row(
            "retry delay", [](TaskPolicies& p) { p.retryCount = 1, p.retryDelayMinutes = 5; }, "retry=1 retry-delay=5");
        row(
            "retry doubling", [](TaskPolicies& p) { p.retryCount = 2, p.retryDoubling = true; },
            "retry=2 retry-doubling=on");
        row(
            "queue one", [](TaskPolicies& p) { p.overlap = OverlapPolicy::QueueOne; }, "overlap=queue-one");
        row(
            "stop and restart", [](TaskPolicies& p) { p.overlap = OverlapPolicy::StopAndRestart; },
            "overlap=stop-and-restart");
        row(
            "ac power", [](TaskPolicies& p) { p.waitForAcPower = true; }, "wait-ac=on");
        row(
            "network with deadline", [](TaskPolicies& p) { p.waitForNetwork = true, p.waitDeadlineMinutes = 30; },
            "wait-network=on wait-deadline=30");
        row(
            "random delay", [](TaskPolicies& p) { p.randomDelayMinutes = 15; }, "random-delay=15");
        QTest::newRow("every policy")
            << every()
            << QStringLiteral("missed=once retry=10 retry-delay=1440 retry-doubling=on overlap=stop-and-restart "
                              "wait-ac=on wait-network=on wait-deadline=10080 random-delay=1440");
    }

    // Each policy through its text, through a row's fields, and through a task file save and load.
    void roundTrip()
    {
        QFETCH(TaskPolicies, policies);
        QFETCH(QString, text);
        QCOMPARE(policyText(policies), text);
        QVERIFY(!text.contains(kFieldSeparator));
        QCOMPARE(parsePolicyText(text), std::optional<TaskPolicies>(policies));
        QCOMPARE(policies.isDefault(), text.isEmpty());

        TaskRow row;
        row[Field::number] = QStringLiteral("1");
        row[Field::task] = QStringLiteral("/usr/bin/job");
        writePolicies(row, policies);
        QCOMPARE(readPolicies(row), std::optional<TaskPolicies>(policies));

        const QByteArray file = fileOf({taskLine(taskFields(1, text))});
        const std::optional<TaskFileRows> rows = parseTaskFile(file);
        QVERIFY(rows && rows->size() == 2);
        QCOMPARE(readPolicies((*rows)[1]), std::optional<TaskPolicies>(policies));
        QCOMPARE(readAndWrite(file), file);
    }

    // A file without policies, and one whose other reserved fields hold text another program put
    // there, reads and writes byte for byte the same; so does a row whose policies were rewritten
    // to none.
    void oldFilesStayTheSame()
    {
        const QByteArray plain = fileOf({taskLine(taskFields(1, "")), taskLine(taskFields(2, ""))});
        QCOMPARE(readAndWrite(plain), plain);
        QVERIFY(plain.contains("-!--!--!--!--!--!-nightly backup"));

        const QByteArray foreign = fileOf({taskLine(taskFields(1, "", {"a", "b", "c", "d"}))});
        QCOMPARE(readAndWrite(foreign), foreign);

        std::optional<TaskFileRows> rows = parseTaskFile(foreign);
        QVERIFY(rows);
        QCOMPARE(readPolicies((*rows)[1]), std::optional<TaskPolicies>(TaskPolicies{}));
        TaskPolicies p;
        p.retryCount = 2;
        writePolicies((*rows)[1], p);
        writePolicies((*rows)[1], TaskPolicies{});
        auto table = std::make_unique<TaskTable>();
        table->rows[0] = (*rows)[0];
        table->rows[1] = (*rows)[1];
        table->taskCount = 1;
        QCOMPARE(composeTaskFile(*table), foreign);
    }

    void unreadableTextsAreKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown key") << "retry=2 idle=on";
        QTest::newRow("no value") << "retry";
        QTest::newRow("empty key") << "=3";
        QTest::newRow("twice") << "retry=2 retry=3";
        QTest::newRow("too many retries") << "retry=11";
        QTest::newRow("zero delay") << "retry-delay=0";
        QTest::newRow("negative") << "random-delay=-5";
        QTest::newRow("leading zero") << "retry=03";
        QTest::newRow("long deadline") << "wait-deadline=10081";
        QTest::newRow("switch word") << "wait-ac=yes";
        QTest::newRow("overlap word") << "overlap=queue";
        QTest::newRow("upper case") << "Retry=2";
        QTest::newRow("other separator") << "retry=2;wait-ac=on";
        QTest::newRow("free text") << "run this one twice";
    }

    // The row keeps a text the codec cannot read, through a load and a save, untouched.
    void unreadableTextsAreKept()
    {
        QFETCH(QString, text);
        QCOMPARE(parsePolicyText(text), std::nullopt);
        const QByteArray file = fileOf({taskLine(taskFields(1, text)), taskLine(taskFields(2, "retry=2"))});
        const std::optional<TaskFileRows> rows = parseTaskFile(file);
        QVERIFY(rows);
        QCOMPARE(readPolicies((*rows)[1]), std::nullopt);
        QCOMPARE((*rows)[1][kPolicyField], text);
        QCOMPARE(effectivePolicies((*rows)[1]), TaskPolicies{});
        QCOMPARE(readAndWrite(file), file);
    }

    // Blanks between pairs and order do not matter when reading; the composed text is canonical.
    void readingIsLenientAboutOrderAndBlanks()
    {
        const std::optional<TaskPolicies> p = parsePolicyText(QStringLiteral("  random-delay=15   missed=once "));
        QVERIFY(p);
        QCOMPARE(policyText(*p), QStringLiteral("missed=once random-delay=15"));
        QCOMPARE(parsePolicyText(QStringLiteral("retry=0 overlap=skip missed=skip wait-ac=off")),
                 std::optional<TaskPolicies>(TaskPolicies{}));
    }

    void retryDelays()
    {
        TaskPolicies p;
        p.retryCount = 10;
        p.retryDelayMinutes = 3;
        QCOMPARE(p.retryDelayBefore(1), 3);
        QCOMPARE(p.retryDelayBefore(4), 3);
        p.retryDoubling = true;
        QCOMPARE(p.retryDelayBefore(1), 3);
        QCOMPARE(p.retryDelayBefore(2), 6);
        QCOMPARE(p.retryDelayBefore(4), 24);
        p.retryDelayMinutes = kMaxRetryDelayMinutes;
        QCOMPARE(p.retryDelayBefore(10), kMaxRetryDelayMinutes * 512);
    }
};

QTEST_GUILESS_MAIN(TestTaskPolicies)
#include "test_taskpolicies.moc"
