// The service beside the open window, in one program: a task added over the bus shows in the
// window's grid at once, a task saved in the window's editor is told on the bus, and a change over
// the bus reaches the editor without taking the user's unsaved edits or an open wizard's hold.
#include "../cli/CommandRun.h"
#include "../ui/UiFixture.h"
#include "../ui/WizardDriver.h"

#include "bus/SkedoBus.h"
#include "store/TaskOperations.h"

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

    // UpdateTask of task 1: the editor shows the new settings only when it shows that task and
    // holds no unsaved change of the user's; the table and the file take them in every case.
    void aChangeOverTheBusReachesTheEditorUnlessEdited_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the task shown") << 1 << false << "from the bus";
        QTest::newRow("the task shown, edited") << 1 << true << "first typed";
        QTest::newRow("another task shown") << 2 << false << "second";
    }
    void aChangeOverTheBusReachesTheEditorUnlessEdited()
    {
        QFETCH(int, shown);
        QFETCH(bool, edited);
        QFETCH(QString, expected);
        const auto task = [](int n, const QString& description) {
            return row(n, QStringLiteral("/bin/true"), QStringLiteral("3/11/2026"), QStringLiteral("10:00 AM"), {},
                       QStringLiteral("Active"), QStringLiteral("Daily mon tue wed thu fri"),
                       {{Field::description, description}});
        };
        UiFixture f(task(1, QStringLiteral("first")) + task(2, QStringLiteral("second")));
        QDBusConnection serviceSide = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("service-side"));
        auto service = std::make_unique<SkedoBus>();
        QVERIFY(service->exportOn(serviceSide));
        f.openTask(shown);
        auto* description = f.find<QPlainTextEdit>("taskDescTXT");
        QVERIFY(description);
        if (edited) {
            description->moveCursor(QTextCursor::End);
            QTest::keyClicks(description, QStringLiteral(" typed"));
            QVERIFY(editorState().settingsChanged);
        }

        const QDBusMessage updated =
            callService(QStringLiteral("UpdateTask"), {1, QVariantMap{{"description", "from the bus"}}});
        QCOMPARE(updated.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(f.field(1, Field::description), QStringLiteral("from the bus"));
        QCOMPARE(f.savedRows().at(1).at(Field::description), QStringLiteral("from the bus"));
        QCOMPARE(description->toPlainText(), expected);
        QCOMPARE(editorState().currentTaskNumber, shown);
        QCOMPARE(editorState().settingsChanged, edited);
        service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("service-side"));
    }

    // A task added over the bus while the wizard is open: the editor shows it, the wizard keeps its
    // hold on the editor and its own task, which Finish then adds after it.
    void aTaskAddedOverTheBusWhileTheWizardIsOpen()
    {
        UiFixture f(row(1, QStringLiteral("/bin/true"), QStringLiteral("3/11/2026"), QStringLiteral("10:00 AM"), {},
                        QStringLiteral("Active"), QStringLiteral("Daily mon tue wed thu fri")));
        QDBusConnection serviceSide = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("service-side"));
        auto service = std::make_unique<SkedoBus>();
        QVERIFY(service->exportOn(serviceSide));
        int added = 0;
        bool heldAfterAdd = false;
        int shownAfterAdd = 0;
        const QVariantMap fields{
            {"program", "/bin/false"}, {"rule", "weekdays"}, {"start", "2026-03-11 11:00"}, {"description", "bus"}};
        const int steps =
            driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                        {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
                         {"dlgTaskWizardTaskLocation",
                          [&](WizardPage& page) {
                              type(page, "wizardTaskTXT", QStringLiteral("/bin/sh"));
                              type(page, "wizardDescTXT", QStringLiteral("wizard"));
                              added = callService(QStringLiteral("AddTask"), {fields}).arguments().value(0).toInt();
                              heldAfterAdd = editorState().loadingSettings && editorState().suppressEditorEvents;
                              shownAfterAdd = editorState().currentTaskNumber;
                              next(page);
                          }},
                         {"dlgTaskWizardFreq", [](WizardPage& page) { next(page); }},
                         {"dlgTaskWizConditions", [](WizardPage& page) { next(page); }},
                         {"dlgTaskWizEmailOptions", [](WizardPage& page) { next(page); }}});
        QCOMPARE(steps, 5);
        QCOMPARE(added, 2);
        QVERIFY(heldAfterAdd);
        QCOMPARE(shownAfterAdd, 2);
        QCOMPARE(f.field(2, Field::task), QStringLiteral("/bin/false"));
        QCOMPARE(f.field(3, Field::task), QStringLiteral("/bin/sh"));
        QCOMPARE(f.field(3, Field::description), QStringLiteral("wizard"));
        QCOMPARE(editorState().currentTaskNumber, 3);
        QVERIFY(!editorState().loadingSettings && !editorState().suppressEditorEvents);
        QVERIFY(!newTaskWizardOpen());
        service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("service-side"));
    }
};

QTEST_MAIN(WindowBusTest)
#include "test_window.moc"
