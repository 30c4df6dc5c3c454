// The service beside the open window, in one program: a task added over the bus shows in the
// window's grid at once, and a task saved in the window's editor is told on the bus.
#include "../cli/CommandRun.h"
#include "../ui/UiFixture.h"

#include "bus/SkedoBus.h"

#include <QDBusPendingCallWatcher>
#include <QPlainTextEdit>

using namespace skedo;
using namespace skedo::test;

class Heard : public QObject {
    Q_OBJECT
public:
    QList<int> changed;
public Q_SLOTS:
    void taskChanged(int n) { changed << n; }
};

class WindowBusTest : public QObject {
    Q_OBJECT

    commandrun::PrivateBus bus_;

    // A call from the test's own connection, answered by the service in this same program: the
    // answer needs the event loop, so the call is waited for, not blocked on.
    QDBusMessage callService(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage m =
            QDBusMessage::createMethodCall(QStringLiteral("org.skedo.Skedo"), QStringLiteral("/org/skedo/Skedo"),
                                           QStringLiteral("org.skedo.Skedo1"), method);
        m.setArguments(arguments);
        QDBusPendingCallWatcher watcher(bus_.connection().asyncCall(m, 30000));
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 60000))
            return {};
        return watcher.reply();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(bus_.start()); }

    void aChangeOverTheBusShowsInTheGridAndTheWindowsIsTold()
    {
        UiFixture f(row(1, QStringLiteral("/bin/true"), QStringLiteral("3/11/2026"), QStringLiteral("10:00 AM"), {},
                        QStringLiteral("Active"), QStringLiteral("Daily mon tue wed thu fri")));
        QDBusConnection serviceSide = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("service-side"));
        auto service = std::make_unique<SkedoBus>();
        QVERIFY(service->exportOn(serviceSide));
        Heard heard;
        QVERIFY(bus_.connection().connect(QStringLiteral("org.skedo.Skedo"), QStringLiteral("/org/skedo/Skedo"),
                                          QStringLiteral("org.skedo.Skedo1"), QStringLiteral("TaskChanged"), &heard,
                                          SLOT(taskChanged(int))));
        QCOMPARE(f.window->gridModel()->rowCount(), 1);

        const QVariantMap fields{{"program", "/bin/true"},
                                 {"rule", "weekdays"},
                                 {"start", "2026-03-11 11:00"},
                                 {"description", "from the bus"}};
        const QDBusMessage added = callService(QStringLiteral("AddTask"), {fields});
        QCOMPARE(added.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(added.arguments().value(0).toInt(), 2);
        QVERIFY(QTest::qWaitFor([&] { return f.window->gridModel()->rowCount() == 2; }, 10000));
        QCOMPARE(f.field(2, Field::description), QStringLiteral("from the bus"));

        heard.changed.clear();
        f.openTask(1);
        auto* description = f.find<QPlainTextEdit>("taskDescTXT");
        QVERIFY(description);
        description->setPlainText(QStringLiteral("saved in the window"));
        editorState().settingsChanged = true;
        QVERIFY(f.editor().saveSettingsForm());
        QVERIFY(QTest::qWaitFor([&] { return heard.changed.contains(1); }, 10000));
        const QDBusMessage task = callService(QStringLiteral("GetTask"), {1});
        QCOMPARE(qdbus_cast<QVariantMap>(task.arguments().value(0)).value(QStringLiteral("description")).toString(),
                 QStringLiteral("saved in the window"));
        service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("service-side"));
    }
};

QTEST_MAIN(WindowBusTest)
#include "test_window.moc"
