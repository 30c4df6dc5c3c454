// The tray icon against a real notification area: Xvfb, openbox and trayer, clicked with xdotool.
// Screenshots of the screen go to SKEDO_SCREENSHOT_DIR when it names a folder.
#include "SystemctlStandIn.h"
#include "UiFixture.h"
#include "XDesktop.h"

#include "core/DateText.h"
#include "ui/SkipTaskbar.h"
#include "ui/TrayIcon.h"

#include <QElapsedTimer>
#include <QMap>
#include <QScreen>
#include <QTemporaryDir>

using namespace skedo;
using namespace skedo::test;

namespace {

bool haveX = false;
XDesktop* desktop = nullptr;

QByteArray oneTask()
{
    return row(1, "/bin/true", "3/11/2026", "10:00 AM", "", "Active", "Daily mon tue wed thu fri");
}

// xdotool's pointer: a real press and release of the X server, as a user's mouse makes them.
bool clickAt(const QPoint& point, const QString& button, int repeat = 1)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                   QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat), button});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

// The window's _NET_WM_STATE as the window manager and task bars read it.
QString netWmState(const QWidget* window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(10000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

QStringList xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The windows of a process that are mapped, as xdotool lists them.
QStringList visibleWindowsOf(qint64 pid, const QString& name)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), name});
}

// The centre of the small window (the tray icon) among the windows of a process.
QPoint trayIconOf(qint64 pid)
{
    for (const QString& id : xdotool({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)})) {
        const QStringList shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        QMap<QString, int> g;
        for (const QString& line : shell)
            g.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
        if (g.value(QStringLiteral("WIDTH")) > 0 && g.value(QStringLiteral("WIDTH")) <= 32 &&
            g.value(QStringLiteral("X")) > 512)
            return QPoint(g.value(QStringLiteral("X")) + g.value(QStringLiteral("WIDTH")) / 2,
                          g.value(QStringLiteral("Y")) + g.value(QStringLiteral("HEIGHT")) / 2);
    }
    return {};
}

void screenshot(const QString& name)
{
    const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name);
}

} // namespace

class TrayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!haveX)
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
        for (const char* tool : {"openbox", "trayer", "xdotool", "xprop"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)")
                                     .arg(QString::fromLatin1(tool))));
        }
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY(desktop->startWindowManager());
    }

    // Runs first, while no notification area exists yet.
    void withoutANotificationAreaTheAddFails()
    {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        UiFixture f(oneTask());
        QVERIFY(!f.window->tray()->addTrayIcon());
        QVERIFY(!f.window->tray()->lastAddSucceeded());
        QVERIFY(!f.window->tray()->armed());
        QVERIFY(!f.window->tray()->tmrSystemTrayIcon.isActive());
        QVERIFY(!skipsTaskbar(f.window.get()));
        f.window->showMinimized();
        QTest::qWait(1200);
        // Nothing hides the window: it stays minimised where the user can find it.
        QVERIFY(f.window->isVisible());

        // A second start brings the window forward and starts the tray timer, though the icon
        // could still not be added; a minimise after it must not hide the window behind no icon.
        f.window->showNormal();
        f.folder.write(QStringLiteral("pi.dat"), "running\r\n");
        f.window->displayTimeTick();
        QVERIFY(!f.folder.exists(QStringLiteral("pi.dat")));
        QVERIFY(!f.window->tray()->icon().isVisible());
        QTest::qWait(500);
        f.window->showMinimized();
        QTest::qWait(1200);
        QVERIFY(f.window->isVisible());
    }

    void livesInTheTray()
    {
        QVERIFY(desktop->ensureTray());
        UiFixture f(oneTask());
        QTest::qWait(300);
        emit hooks().addTrayIcon();
        TrayIcon& tray = *f.window->tray();
        QVERIFY(tray.lastAddSucceeded());
        QVERIFY(tray.icon().isVisible());
        QCOMPARE(tray.icon().toolTip(), QStringLiteral("Skedo! (right mouse click to maximize)"));
        QVERIFY(tray.armed());
        QCOMPARE(tray.tmrSystemTrayIcon.interval(), 500);
        // Armed, but not ticking while the window is shown: it has nothing to do until a minimise.
        QVERIFY(!tray.tmrSystemTrayIcon.isActive());
        // Placed once the notification area has embedded it (at the screen's top right).
        QTRY_VERIFY_WITH_TIMEOUT(tray.icon().geometry().left() > 512, 10000);
        const QPoint iconCentre = tray.icon().geometry().center();
        QTRY_VERIFY_WITH_TIMEOUT(netWmState(f.window.get()).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
                                 30000);
        screenshot(QStringLiteral("tray-window-shown.png"));

        // Minimised, the window goes to the tray within half a second (and a tick of slack).
        QElapsedTimer hiding;
        hiding.start();
        f.window->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->isVisible(), 30000);
        qInfo("hidden %lld ms after the minimise", hiding.elapsed());
        QVERIFY(!tray.armed());
        QVERIFY(!tray.tmrSystemTrayIcon.isActive());
        QVERIFY(tray.icon().isVisible());
        screenshot(QStringLiteral("tray-window-hidden.png"));

        // The left button, a double click and the middle button do nothing.
        QVERIFY(clickAt(iconCentre, QStringLiteral("1")));
        QVERIFY(clickAt(iconCentre, QStringLiteral("1"), 2));
        QVERIFY(clickAt(iconCentre, QStringLiteral("2")));
        QTest::qWait(700);
        QVERIFY(!f.window->isVisible());

        // The right button brings it back, normal, and the window goes to the tray again when
        // minimised.
        QVERIFY(clickAt(iconCentre, QStringLiteral("3")));
        QTRY_VERIFY_WITH_TIMEOUT(f.window->isVisible(), 30000);
        QVERIFY(!f.window->isMinimized());
        QVERIFY(tray.armed());
        QVERIFY(!tray.tmrSystemTrayIcon.isActive());
        QTRY_VERIFY_WITH_TIMEOUT(netWmState(f.window.get()).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
                                 30000);
        screenshot(QStringLiteral("tray-window-restored.png"));
        // The window manager has mapped the window again before the user can minimise it.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTest::qWait(300);
        f.window->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->isVisible(), 30000);

        // pi.dat from a second start brings it forward as well.
        f.folder.write(QStringLiteral("pi.dat"), "running\r\n");
        f.window->displayTimeTick();
        QTRY_VERIFY_WITH_TIMEOUT(f.window->isVisible(), 30000);
        QVERIFY(!f.window->isMinimized());

        emit hooks().removeTrayIcon();
        QVERIFY(!tray.icon().isVisible());
    }

    // restart's small window: on top of the others, with its wait message, for its 3 s.
    void restartShowsItsWaitWindow()
    {
        SystemctlStandIn standIn;
        standIn.setState(QStringLiteral("inactive"));
        QTemporaryDir data;
        QProcess restart;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data.path());
        restart.setProcessEnvironment(env);
        restart.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        restart.start(qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/restart"), {QStringLiteral("ss")});
        QVERIFY(restart.waitForStarted(10000));
        QStringList windows;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(windows = visibleWindowsOf(restart.processId(), QStringLiteral("^Skedo$"))).isEmpty(), 30000);
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), windows.first(), QStringLiteral("_NET_WM_STATE")});
        xprop.waitForFinished(10000);
        QVERIFY(QString::fromUtf8(xprop.readAllStandardOutput()).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
        screenshot(QStringLiteral("restart-window.png"));
        QVERIFY(restart.waitForFinished(15000));
        QCOMPARE(restart.exitCode(), 0);
        QCOMPARE(standIn.activeState(), QStringLiteral("active"));
    }

    // The program itself: a logon start shows only the tray icon; its right click shows the window.
    void theProgramStartsInTheTray()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        QFile dat(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(settingsLine() + oneTask());
        dat.close();
        QVERIFY(desktop->ensureTray());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        const QString program = qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo");
        QProcess skedo;
        skedo.setProcessEnvironment(env);
        skedo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        skedo.start(program, {QStringLiteral("-m")});
        QVERIFY(skedo.waitForStarted(10000));
        const qint64 pid = skedo.processId();
        QPoint icon;
        QTRY_VERIFY_WITH_TIMEOUT(!(icon = trayIconOf(pid)).isNull(), 15000);
        QTest::qWait(1500);
        QVERIFY(visibleWindowsOf(pid, QStringLiteral("^Skedo 2.0")).isEmpty());
        screenshot(QStringLiteral("program-in-tray.png"));

        QVERIFY(clickAt(icon, QStringLiteral("3")));
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindowsOf(pid, QStringLiteral("^Skedo 2.0 - ")).isEmpty(), 30000);
        screenshot(QStringLiteral("program-restored.png"));

        QProcess stop;
        stop.setProcessEnvironment(env);
        stop.start(program, {QStringLiteral("-stop")});
        QVERIFY(stop.waitForFinished(15000));
        QVERIFY(skedo.waitForFinished(10000));
        QCOMPARE(skedo.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    XDesktop x;
    desktop = &x;
    haveX = x.startServer();
    if (!haveX)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TrayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tray.moc"
