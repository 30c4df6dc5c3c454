// The running program's service on a private session bus: every terminal command goes through it
// and the program's own file follows, its refusals name the field and change nothing, and its
// signals tell of changes and runs, whoever made them.
#include "../cli/CommandRun.h"

#include "store/TaskFileFormat.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

using namespace commandrun;
using namespace skedo;

namespace {

// "Interface.Member(direction type, ...)" for every method and signal of an introspection text.
QStringList members(const QString& xml)
{
    QStringList found;
    QXmlStreamReader reader(xml);
    QString interface;
    QString member;
    bool signal = false;
    QStringList args;
    while (!reader.atEnd()) {
        reader.readNext();
        const QString name = reader.name().toString();
        if (reader.isStartElement() && name == QLatin1String("interface"))
            interface = reader.attributes().value(QStringLiteral("name")).toString();
        else if (reader.isStartElement() && (name == QLatin1String("method") || name == QLatin1String("signal")))
            member = reader.attributes().value(QStringLiteral("name")).toString(), args.clear(),
            signal = name == QLatin1String("signal");
        else if (reader.isStartElement() && name == QLatin1String("arg"))
            // A signal's arguments all go out, whether or not the text says so.
            args << (signal ? QStringLiteral("out")
                            : reader.attributes().value(QStringLiteral("direction")).toString()) +
                        QLatin1Char(' ') + reader.attributes().value(QStringLiteral("type")).toString();
        else if (reader.isEndElement() && (name == QLatin1String("method") || name == QLatin1String("signal"))) {
            // Inputs in their order, then the outputs: Qt lists a method's result first.
            QStringList ordered = args.filter(QRegularExpression(QStringLiteral("^in ")));
            ordered << args.filter(QRegularExpression(QStringLiteral("^out ")));
            found << interface + QLatin1Char('.') + member + QLatin1Char('(') + ordered.join(QStringLiteral(", ")) +
                         QLatin1Char(')');
        }
    }
    found.sort();
    return found;
}

} // namespace

// What the service's signals said, in order.
class SignalLog : public QObject {
    Q_OBJECT
public:
    QStringList heard;
public Q_SLOTS:
    void taskChanged(int n) { heard << QStringLiteral("changed %1").arg(n); }
    void runStarted(int n) { heard << QStringLiteral("started %1").arg(n); }
    void runEnded(int n, const QString& outcome) { heard << QStringLiteral("ended %1 %2").arg(n).arg(outcome); }
};

class ServiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir data_;
    QTemporaryDir config_;
    PrivateBus bus_;
    std::unique_ptr<RunningSkedo> program_;
    SignalLog log_;

    QProcessEnvironment env() const { return environment(data_.path(), config_.path(), bus_.address()); }
    Run skedo(const QStringList& arguments) const { return command(env(), arguments); }
    QString file(const char* name) const { return data_.filePath(QLatin1String(name)); }

    QDBusMessage callService(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage m =
            QDBusMessage::createMethodCall(QStringLiteral("org.skedo.Skedo"), QStringLiteral("/org/skedo/Skedo"),
                                           QStringLiteral("org.skedo.Skedo1"), method);
        m.setArguments(arguments);
        return bus_.connection().call(m, QDBus::Block, 30000);
    }

    QVariantMap task(int n)
    {
        const QDBusMessage reply = callService(QStringLiteral("GetTask"), {n});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }

    int taskCount()
    {
        const QDBusMessage reply = callService(QStringLiteral("ListTasks"), {});
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        int count = 0;
        list.beginArray();
        while (!list.atEnd()) {
            QVariantMap ignored;
            list >> ignored;
            ++count;
        }
        list.endArray();
        return count;
    }

    bool heard(const QString& line)
    {
        return QTest::qWaitFor([&] { return log_.heard.contains(line); }, 60000);
    }

    QStringList addArguments(const QString& program, const QString& args, const QString& description) const
    {
        QStringList a{QStringLiteral("add"),    QStringLiteral("--program"),     program,
                      QStringLiteral("--rule"), QStringLiteral("daily"),         QStringLiteral("--start"),
                      tomorrowAt("10:30"),      QStringLiteral("--description"), description};
        if (!args.isEmpty())
            a << QStringLiteral("--args") << args;
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(bus_.start());
        program_ = std::make_unique<RunningSkedo>();
        QVERIFY(program_->start(env(), bus_.connection()));
        for (const auto& [name, slot] :
             {std::pair{"TaskChanged", SLOT(taskChanged(int))}, std::pair{"RunStarted", SLOT(runStarted(int))},
              std::pair{"RunEnded", SLOT(runEnded(int, QString))}})
            QVERIFY(bus_.connection().connect(QStringLiteral("org.skedo.Skedo"), QStringLiteral("/org/skedo/Skedo"),
                                              QStringLiteral("org.skedo.Skedo1"), QLatin1String(name), &log_, slot));
    }
    void cleanupTestCase() { program_.reset(); }

    void theInstalledInterfaceIsTheOneServed()
    {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.skedo.Skedo"), QStringLiteral("/org/skedo/Skedo"),
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        const QDBusMessage reply = bus_.connection().call(ask, QDBus::Block, 30000);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QStringList served;
        for (const QString& m : members(reply.arguments().value(0).toString()))
            if (m.startsWith(QLatin1String("org.skedo.Skedo1.")))
                served << m;
        QFile installed(qEnvironmentVariable("SKEDO_SOURCE_DIR") + QStringLiteral("/data/dbus/org.skedo.Skedo1.xml"));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(served, members(QString::fromUtf8(installed.readAll())));
    }

    void everyCommandGoesThroughTheRunningCopy()
    {
        Run r = skedo(addArguments(QStringLiteral("/bin/echo"), QStringLiteral("hello from the task"),
                                   QStringLiteral("greeting")));
        QCOMPARE(r.exitCode, 0);
        const int n = r.out.trimmed().toInt();
        QVERIFY(n >= 1);
        QVERIFY(heard(QStringLiteral("changed %1").arg(n)));
        // The running copy saved it: its file and its table say the same.
        QVERIFY(readAll(file("sktab.dat")).contains("greeting"));
        QCOMPARE(task(n).value(QStringLiteral("description")).toString(), QStringLiteral("greeting"));

        r = skedo({QStringLiteral("edit"), QString::number(n), QStringLiteral("--rule"), QStringLiteral("Minute 15")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(task(n).value(QStringLiteral("frequency")).toString(), QStringLiteral("Minute 15"));
        r = skedo({QStringLiteral("show"), QString::number(n)});
        QVERIFY2(r.out.contains("Frequency: Minute 15"), r.out.constData());

        log_.heard.clear();
        QCOMPARE(skedo({QStringLiteral("run"), QString::number(n)}).exitCode, 0);
        QVERIFY(heard(QStringLiteral("started %1").arg(n)));
        QVERIFY(heard(QStringLiteral("ended %1 exit").arg(n)));
        // The run's output, newest first, by the program's own run history.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return skedo({QStringLiteral("output"), QString::number(n)}).exitCode == 0;
            },
            30000));
        r = skedo({QStringLiteral("output"), QString::number(n), QStringLiteral("1")});
        QCOMPARE(r.out, QByteArray("hello from the task\n"));

        r = skedo({QStringLiteral("disable"), QString::number(n)});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("has been set to inactive"), r.out.constData());
        QCOMPARE(task(n).value(QStringLiteral("status")).toString(), QStringLiteral("Inactive"));
        r = skedo({QStringLiteral("run"), QString::number(n)});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("you must first activate the task"), r.err.constData());
        QCOMPARE(skedo({QStringLiteral("enable"), QString::number(n)}).exitCode, 0);
        QCOMPARE(task(n).value(QStringLiteral("status")).toString(), QStringLiteral("Active"));

        const int before = taskCount();
        QCOMPARE(skedo({QStringLiteral("remove"), QString::number(n)}).exitCode, 0);
        QCOMPARE(taskCount(), before - 1);
    }

    void aRunStoppedFromTheTerminalEnds()
    {
        const Run r = skedo(addArguments(QStringLiteral("/bin/sleep"), QStringLiteral("600"), QStringLiteral("long")));
        QCOMPARE(r.exitCode, 0);
        const QString n = QString::fromUtf8(r.out.trimmed());
        log_.heard.clear();
        QCOMPARE(skedo({QStringLiteral("run"), n}).exitCode, 0);
        QVERIFY(heard(QStringLiteral("started ") + n));
        // Changed while it runs: the editor's refusal.
        const Run edit = skedo({QStringLiteral("edit"), n, QStringLiteral("--description"), QStringLiteral("x")});
        QCOMPARE(edit.exitCode, 1);
        QVERIFY2(edit.err.contains("is currently running. To save your settings"), edit.err.constData());
        QCOMPARE(skedo({QStringLiteral("stop"), n}).exitCode, 0);
        QVERIFY(heard(QStringLiteral("ended ") + n + QStringLiteral(" user")));
        QCOMPARE(skedo({QStringLiteral("remove"), n}).exitCode, 0);
    }

    void refusalsNameTheFieldAndWriteNothing_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("says");
        const QString start = tomorrowAt("10:30");
        const QVariantMap good{{"program", "/bin/true"}, {"rule", "daily"}, {"start", start}};
        auto with = [&](const char* key, const QVariant& value) {
            QVariantMap m = good;
            m[QLatin1String(key)] = value;
            return m;
        };
        QTest::newRow("rule") << with("rule", "fortnightly") << "rule: the rule \"fortnightly\" does not read";
        QTest::newRow("program") << with("program", "/no/such") << "program: Unable to locate /no/such";
        QTest::newRow("start") << with("start", "2001-02-03 04:05") << "start: Invalid start date.";
        QTest::newRow("separator in the arguments")
            << with("args", "a -!- b") << "args: The task cannot be saved: the \"Command Line Arguments\" field";
        QTest::newRow("message without addresses")
            << with("complete-message", "done") << "complete-message: a message needs the addresses";
        QTest::newRow("separator in the machine") << with("on", "host-!-x") << "on: The task cannot be saved";
        QTest::newRow("unknown setting") << with("colour", "red") << "colour: no such setting";
    }
    void refusalsNameTheFieldAndWriteNothing()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(QString, says);
        const QByteArray before = readAll(file("sktab.dat"));
        const int count = taskCount();
        const QDBusMessage reply = callService(QStringLiteral("AddTask"), {fields});
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.skedo.Skedo1.Error.Refused"));
        QVERIFY2(reply.errorMessage().startsWith(says), qPrintable(reply.errorMessage()));
        QCOMPARE(taskCount(), count);
        QCOMPARE(readAll(file("sktab.dat")), before);
        const QDBusMessage unknown = callService(QStringLiteral("UpdateTask"), {999, fields});
        QVERIFY2(unknown.errorMessage().contains(QStringLiteral("there is no task number 999")),
                 qPrintable(unknown.errorMessage()));
    }

    void commandsStartedTogetherAllLand()
    {
        const int before = taskCount();
        std::vector<std::unique_ptr<QProcess>> started;
        for (int i = 0; i < 6; ++i)
            started.push_back(
                startCommand(env(), addArguments(QStringLiteral("/bin/true"), {}, QStringLiteral("racer %1").arg(i))));
        QStringList numbers;
        for (auto& p : started) {
            const Run r = finish(*p);
            QCOMPARE(r.exitCode, 0);
            numbers << QString::fromUtf8(r.out.trimmed());
        }
        numbers.removeDuplicates();
        QCOMPARE(numbers.size(), 6);
        QCOMPARE(taskCount(), before + 6);
        const std::optional<TaskFileRows> saved = parseTaskFile(readAll(file("sktab.dat")));
        QVERIFY(saved);
        QCOMPARE(int(saved->size()) - 1, before + 6);
    }
};

QTEST_GUILESS_MAIN(ServiceTest)
#include "test_service.moc"
