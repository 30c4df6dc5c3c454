// A real X desktop for tests: Xvfb, started before the application connects to it, with openbox
// and a system tray (trayer) started on demand.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QSystemTrayIcon>
#include <QTest>

#include <csignal>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace skedo::test {

class XDesktop {
public:
    // Starts Xvfb on a free display and points DISPLAY at it; false when Xvfb is missing or
    // does not come up. Call before the QApplication exists.
    bool startServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const QByteArray program = xvfb.toLocal8Bit();
        const QByteArray fd = QByteArray::number(fds[1]);
        const char* argv[] = {program.constData(), "-displayfd", fd.constData(), "-screen", "0",
                              "1024x768x24",       "-nolisten",  "tcp",          nullptr};
        const int spawned =
            ::posix_spawn(&server_, program.constData(), nullptr, nullptr, const_cast<char**>(argv), environ);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            server_ = 0;
            return false;
        }
        QByteArray number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.isEmpty())
            return false;
        qputenv("DISPLAY", ":" + number);
        qputenv("QT_QPA_PLATFORM", "xcb");
        // The XEmbed tray of the X server, not a StatusNotifier host on some session bus.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        return true;
    }

    // A window manager and the notification area; false when a program is missing.
    bool startWindowManager() { return startHelper(windowManager_, QStringLiteral("openbox"), {}); }
    bool startTray()
    {
        return startHelper(tray_, QStringLiteral("trayer"),
                           {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                            QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                            QStringLiteral("--width"), QStringLiteral("64"), QStringLiteral("--heighttype"),
                            QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("32"),
                            QStringLiteral("--transparent"), QStringLiteral("false"), QStringLiteral("--tint"),
                            QStringLiteral("0x999999"), QStringLiteral("--SetDockType"), QStringLiteral("true")});
    }
    // The tray, started once; true when it owns the tray selection.
    bool ensureTray()
    {
        if (!tray_ && !startTray())
            return false;
        return QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000);
    }

    ~XDesktop()
    {
        stopHelper(tray_);
        stopHelper(windowManager_);
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
    }

private:
    static bool startHelper(std::unique_ptr<QProcess>& process, const QString& name, const QStringList& arguments)
    {
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            return false;
        process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(path, arguments);
        return process->waitForStarted(10000);
    }
    static void stopHelper(std::unique_ptr<QProcess>& process)
    {
        if (!process)
            return;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
        process.reset();
    }

    pid_t server_ = 0;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> tray_;
};

} // namespace skedo::test
