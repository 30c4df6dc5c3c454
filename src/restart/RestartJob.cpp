// restart's work through systemctl --user and the skedo program's own switches.
#include "restart/RestartJob.h"

#include "core/Blanks.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "lifecycle/MarkerFiles.h"
#include "lifecycle/ServiceControl.h"
#include "lifecycle/SystemdService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace skedo {
namespace {

// The restart window's texts, found by lupdate under the "RestartJob" context.
struct RestartJobText {
    Q_DECLARE_TR_FUNCTIONS(RestartJob)
};

QString state()
{
    return ServiceStatus(QString(), kServiceName);
}

QString startFailureText()
{
    return RestartJobText::tr(
        "The Skedo service has been installed, but has failed to start in a timely manner. "
        "Please try starting the Skedo service manually by running \"systemctl --user start skedo\" in a "
        "terminal.");
}

QString stopFailureText()
{
    return RestartJobText::tr(
        "The Skedo service has been installed, but has failed to stop in a timely manner. "
        "Please try stopping the Skedo service manually by running \"systemctl --user stop skedo\" in a "
        "terminal.");
}

} // namespace

QString restartCommand(const QStringList& arguments)
{
    return trimBlanks(arguments.mid(1).join(QLatin1Char(' '))).toString().toLower();
}

QString scheduleProgram()
{
    const QString given = qEnvironmentVariable("SKEDO_PROGRAM");
    if (!given.isEmpty())
        return given;
    // Beside restart in a build tree; bin/ of the prefix when restart lives in libexec/skedo/.
    const QString beside = programFolder() + QStringLiteral("/skedo");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(programFolder() + QStringLiteral("/../../bin/skedo"));
}

RestartJob::RestartJob(const QString& command, QObject* parent) : QObject(parent), command_(command)
{
    tmrLoad.setObjectName(QStringLiteral("tmrLoad"));
    tmrLoad.setInterval(kLoadDelay);
    tmrLoad.setSingleShot(true);
    tmrLoad.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    connect(&tmrLoad, &QTimer::timeout, this, &RestartJob::tick);
    trayPause_.setSingleShot(true);
    connect(&trayPause_, &QTimer::timeout, this, &RestartJob::startTrayCopy);
}

bool RestartJob::load()
{
    emit onTopWanted(true);
    const bool starts = command_ == QLatin1String("ss") || command_ == QLatin1String("is");
    if (starts && state() == servicestate::running) {
        emit closeWanted();
        return false;
    }
    emit busyPointerWanted(true);
    if (command_ == QLatin1String("is") || command_ == QLatin1String("rs"))
        emit messageWanted(RestartJobText::tr("Please wait while Skedo restarts..."));
    else if (command_ == QLatin1String("ss"))
        emit messageWanted(RestartJobText::tr("Please wait while Skedo starts..."));
    tmrLoad.start();
    return true;
}

void RestartJob::tellFailure(const QString& text)
{
    tell(PromptIcon::Exclamation, QStringLiteral("restart"), text);
}

void RestartJob::runChild(const QString& program, const QStringList& arguments, bool normalExitOnly,
                          std::function<void()> then)
{
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Plain output, no pager, no password agent: nobody reads a terminal here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SYSTEMD_PAGER"), QString());
    environment.insert(QStringLiteral("SYSTEMD_COLORS"), QStringLiteral("0"));
    process->setProcessEnvironment(environment);
    auto done = std::make_shared<std::function<void()>>(std::move(then));
    const auto end = [this, process, done] {
        childLimit_.disconnect(this);
        childLimit_.stop();
        process->disconnect(this);
        process->deleteLater();
        if (*done)
            std::exchange(*done, {})();
    };
    connect(process, &QProcess::errorOccurred, this, [end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end(); // nothing to wait for: the state check decides
    });
    connect(process, &QProcess::finished, this, [this, process, normalExitOnly, end] {
        if (childLimit_.isActive())
            lastWait_ = !normalExitOnly || process->exitStatus() == QProcess::NormalExit ? 0 : 1;
        end();
    });
    // Out of time: the child is killed, and its end (which the kill brings at once) goes on.
    childLimit_.setSingleShot(true);
    connect(&childLimit_, &QTimer::timeout, this, [this, process] {
        lastWait_ = 1;
        process->kill();
    });
    childLimit_.start(kWaitLimit);
    process->start();
}

void RestartJob::systemctl(const QString& verb, std::function<void()> then)
{
    // The service manager keeps a start or stop job even when the client is given up on.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty()) {
        then();
        return;
    }
    runChild(program, {QStringLiteral("--user"), verb, unitName(kServiceName)}, true, std::move(then));
}

void RestartJob::startService(std::function<void()> then)
{
    systemctl(QStringLiteral("start"), std::move(then));
}

void RestartJob::stopService(std::function<void()> then)
{
    systemctl(QStringLiteral("stop"), std::move(then));
}

void RestartJob::restartTrayCopy()
{
    // The stopping copy leaves stp.dat, which ends the running copy within 1.5 seconds.
    runChild(scheduleProgram(), {QStringLiteral("-stop")}, false, [this] { trayPause_.start(kTrayCopyPause); });
}

void RestartJob::startTrayCopy()
{
    QProcess skedo;
    skedo.setProgram(scheduleProgram());
    skedo.setArguments({QStringLiteral("-start")});
    skedo.setWorkingDirectory(dataFolder());
    skedo.setStandardInputFile(QProcess::nullDevice());
    if (!skedo.startDetached())
        qWarning("restart: cannot start %s: %s", qPrintable(scheduleProgram()), qPrintable(skedo.errorString()));
    finish();
}

void RestartJob::startUnlessRunning()
{
    if (state() == servicestate::running) {
        finish();
        return;
    }
    startService([this] {
        if (state() != servicestate::running || lastWait_ != 0) {
            tellFailure(startFailureText());
            emit closeWanted();
        }
        finish();
    });
}

void RestartJob::tick()
{
    tmrLoad.stop();
    const bool starts = command_ == QLatin1String("ss") || command_ == QLatin1String("is");
    if (starts && state() != servicestate::running) {
        startService([this] {
            if (state() != servicestate::running || lastWait_ != 0)
                tellFailure(startFailureText());
            else if (command_ == QLatin1String("is"))
                writeMarker(marker::serviceInstalled, QStringLiteral("ss.ini"));
            finish();
        });
        return;
    }
    if (command_ != QLatin1String("rs")) {
        finish();
        return;
    }
    if (state().isEmpty()) {
        restartTrayCopy();
        return;
    }
    if (state() != servicestate::running) {
        startUnlessRunning();
        return;
    }
    stopService([this] {
        if (state() != servicestate::stopped || lastWait_ != 0) {
            tellFailure(stopFailureText());
            emit closeWanted();
        }
        startUnlessRunning();
    });
}

void RestartJob::finish()
{
    emit busyPointerWanted(false);
    emit onTopWanted(false);
    emit closeWanted();
    emit finished();
}

} // namespace skedo
