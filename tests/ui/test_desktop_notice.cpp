// The failure notice through the desktop's notification service (python-dbusmock's notification
// daemon on a private session bus) under Xvfb and openbox: the Notify call with its hints and its
// "Show Output" action, the action opening the run's output; without a tray and beside an XEmbed
// tray (trayer); and the tray balloon once no service answers.
#include "PrivateSessionBus.h"
#include "UiFixture.h"
#include "XDesktop.h"

#include "core/DateText.h"
#include "engine/RunHistory.h"
#include "ui/DesktopNotifier.h"
#include "ui/RecentRuns.h"
#include "ui/TrayIcon.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

bool haveX = false;
bool haveBus = false;
XDesktop* desktop = nullptr;
PrivateSessionBus* bus = nullptr;

const QString kProgram = QStringLiteral("/usr/bin/backup");

// The message balloon Qt draws beside an XEmbed tray icon.
QWidget* shownBalloon()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QBalloonTip")
            return w;
    return nullptr;
}

frmRunOutput* shownOutputViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<frmRunOutput*>(w); viewer && viewer->isVisible())
            return viewer;
    return nullptr;
}

// A run of task 1 that printed `output` and ended with exit code 3.
void failWithOutput(const QByteArray& output)
{
    static pid_t fakePid = 900000;
    const QDateTime at = fixtureNow();
    LocalLaunch launch = beginLocalLaunch(1, at, at);
    QVERIFY(launch.output.fd >= 0);
    QCOMPARE(::write(launch.output.fd, output.constData(), size_t(output.size())), ssize_t(output.size()));
    const pid_t pid = ++fakePid;
    recordLocalStart(launch, pid, at);
    ChildState ended;
    ended.kind = ChildState::Ended;
    ended.exitCode = 3;
    recordLocalEnd(pid, ended);
}

void failToStart()
{
    const QDateTime at = fixtureNow();
    LocalLaunch launch = beginLocalLaunch(1, at, at);
    recordFailedStart(launch);
}

// An action of a notice, as the service signals it when the user clicks its button.
bool invokeAction(uint id, const QString& action)
{
    QDBusMessage emit_ = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    emit_ << QString() << QStringLiteral("ActionInvoked") << QStringLiteral("us")
          << QVariantList{QVariant::fromValue(QDBusVariant(id)), QVariant::fromValue(QDBusVariant(action))};
    const QDBusMessage reply = QDBusConnection::sessionBus().call(emit_);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("EmitSignal: %s", qPrintable(reply.errorMessage()));
    return reply.type() != QDBusMessage::ErrorMessage;
}

} // namespace

class DesktopNoticeTest : public QObject {
    Q_OBJECT

    QTemporaryDir logFolder;
    QString log;

    // The Notify calls the daemon has logged so far, each without its time stamp.
    QStringList notifyCalls() const
    {
        QFile file(log);
        QStringList calls;
        if (!file.open(QIODevice::ReadOnly))
            return calls;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype space = line.indexOf(' ');
            if (space > 0 && line.mid(space + 1).startsWith("Notify "))
                calls << QString::fromUtf8(line.mid(space + 1));
        }
        return calls;
    }
    static QString expectedCall(const QString& text, const QString& actions)
    {
        return QStringLiteral("Notify \"Skedo\" 0 \"skedo\" \"Skedo - Task 1 failed\" \"%1\" %2 "
                              "{\"desktop-entry\": \"org.skedo.skedo\"} -1")
            .arg(text, actions);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!haveX)
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
        if (!haveBus)
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        for (const char* tool : {"openbox", "trayer"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)")
                                     .arg(QString::fromLatin1(tool))));
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
            QSKIP("python3-dbusmock is not installed (scripts/install-deps.sh installs it)");
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY(desktop->startWindowManager());
        QVERIFY(logFolder.isValid());
        log = logFolder.filePath(QStringLiteral("notifications.log"));
        QVERIFY(bus->startNotificationDaemon(log));
    }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmRunOutput*>(w))
                delete w;
        resetRunHistory();
    }

    // A desktop without a notification area: the service shows the notice, and its action opens
    // the output of the run in the viewer.
    void withoutTrayTheServiceShowsIt()
    {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        UiFixture f(row(1, kProgram, "3/10/2026", "9:00 AM", "", "Active", "Daily mon tue wed thu fri"));
        emit hooks().addTrayIcon();
        QVERIFY(!f.window->tray()->icon().isVisible());

        failWithOutput("copying /home\nno space left on device\n");
        QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), 1, 30000);
        QCOMPARE(notifyCalls().first(), expectedCall(QStringLiteral("/usr/bin/backup ended with exit code 3."),
                                                     QStringLiteral("[\"show-output\", \"Show Output\"]")));
        QTRY_COMPARE_WITH_TIMEOUT(f.window->notifier()->openNotices().size(), 1, 30000);
        const uint id = f.window->notifier()->openNotices().first();

        // Another program's notice, and another action of ours, open nothing.
        QVERIFY(invokeAction(id + 1000, QStringLiteral("show-output")));
        QVERIFY(invokeAction(id, QStringLiteral("default")));
        flushRunHistory();
        QTest::qWait(300);
        QVERIFY(!shownOutputViewer());

        QVERIFY(invokeAction(id, QStringLiteral("show-output")));
        QTRY_VERIFY_WITH_TIMEOUT(shownOutputViewer(), 30000);
        frmRunOutput* viewer = shownOutputViewer();
        QTRY_VERIFY_WITH_TIMEOUT(viewer->loaded(), 30000);
        QCOMPARE(viewer->text()->toPlainText(), QStringLiteral("copying /home\nno space left on device\n"));
        QVERIFY2(viewer->windowTitle().startsWith(QStringLiteral("Output of task 1, ")),
                 qPrintable(viewer->windowTitle()));
        QVERIFY(f.window->notifier()->openNotices().isEmpty());
    }

    // An XEmbed tray beside a notification service: still the service, never the balloon; a run
    // that left no output offers no action.
    void besideATrayTheServiceStillShowsIt()
    {
        QVERIFY(desktop->ensureTray());
        UiFixture f(row(1, kProgram, "3/10/2026", "9:00 AM", "", "Active", "Daily mon tue wed thu fri"));
        emit hooks().addTrayIcon();
        TrayIcon& tray = *f.window->tray();
        QVERIFY(tray.icon().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(tray.icon().geometry().left() > 512, 30000); // embedded

        const qsizetype before = notifyCalls().size();
        failToStart();
        QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), before + 1, 30000);
        QCOMPARE(notifyCalls().last(),
                 expectedCall(QStringLiteral("/usr/bin/backup did not start."), QStringLiteral("[]")));
        failWithOutput("partial\n");
        QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), before + 2, 30000);
        QCOMPARE(notifyCalls().last(), expectedCall(QStringLiteral("/usr/bin/backup ended with exit code 3."),
                                                    QStringLiteral("[\"show-output\", \"Show Output\"]")));
        QTRY_COMPARE_WITH_TIMEOUT(f.window->notifier()->openNotices().size(), 1, 30000);
        QVERIFY(!shownBalloon());

        // The user closed the notice: its action is forgotten.
        const uint id = f.window->notifier()->openNotices().first();
        QDBusMessage close = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("CloseNotification"));
        close << id;
        QCOMPARE(QDBusConnection::sessionBus().call(close).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(f.window->notifier()->openNotices().isEmpty(), 30000);
        QVERIFY(!shownBalloon());
    }

    // No notification service on the bus: the tray icon's balloon tells it.
    void withoutServiceTheTrayBalloonShowsIt()
    {
        bus->stopNotificationDaemon();
        QVERIFY(desktop->ensureTray());
        UiFixture f(row(1, kProgram, "3/10/2026", "9:00 AM", "", "Active", "Daily mon tue wed thu fri"));
        emit hooks().addTrayIcon();
        QVERIFY(f.window->tray()->icon().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(f.window->tray()->icon().geometry().left() > 512, 30000);
        failWithOutput("partial\n");
        QTRY_VERIFY_WITH_TIMEOUT(shownBalloon(), 30000);
        QStringList texts;
        for (const QLabel* label : shownBalloon()->findChildren<QLabel*>())
            texts << label->text();
        const QString shown = texts.join(QLatin1Char('|'));
        QVERIFY2(shown.contains(QStringLiteral("Skedo - Task 1 failed")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("/usr/bin/backup ended with exit code 3.")), qPrintable(shown));
        shownBalloon()->hide();
        QVERIFY(f.window->notifier()->openNotices().isEmpty());
    }
};

int main(int argc, char** argv)
{
    XDesktop x;
    desktop = &x;
    haveX = x.startServer();
    if (!haveX)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // After the X server, which clears the address: the test's own bus, where no StatusNotifier
    // host runs, so the tray stays XEmbed.
    PrivateSessionBus b;
    bus = &b;
    haveBus = b.start();
    QApplication app(argc, argv);
    DesktopNoticeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop_notice.moc"
