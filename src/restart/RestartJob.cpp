// restart's work through systemctl --user and the skedo program's own switches.
#include "restart/RestartJob.h"

#include "core/Blanks.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "lifecycle/MarkerFiles.h"
#include "lifecycle/ServiceControl.h"
#include "lifecycle/Systemctl.h"
#include "lifecycle/SystemdService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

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

template <typename Action, typename... Args> void run(const Action& action, Args&&... args)
{
    if (action)
        action(std::forward<Args>(args)...);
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

RestartJob::RestartJob(const QString& command, RestartView view, QObject* parent)
    : QObject(parent), command_(command), view_(std::move(view))
{
    tmrLoad.setObjectName(QStringLiteral("tmrLoad"));
    tmrLoad.setInterval(kLoadDelay);
    tmrLoad.setSingleShot(true);
    tmrLoad.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    connect(&tmrLoad, &QTimer::timeout, this, &RestartJob::tick);
}

bool RestartJob::load()
{
    run(view_.setOnTop, true);
    const bool starts = command_ == QLatin1String("ss") || command_ == QLatin1String("is");
    if (starts && state() == servicestate::running) {
        run(view_.closeWindow);
        return false;
    }
    run(view_.setBusyPointer, true);
    if (command_ == QLatin1String("is") || command_ == QLatin1String("rs"))
        run(view_.showMessage, RestartJobText::tr("Please wait while Skedo restarts..."));
    else if (command_ == QLatin1String("ss"))
        run(view_.showMessage, RestartJobText::tr("Please wait while Skedo starts..."));
    tmrLoad.start();
    return true;
}

void RestartJob::tellFailure(const QString& text)
{
    tell(PromptIcon::Exclamation, QStringLiteral("restart"), text);
}

void RestartJob::runAndWait(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(kWaitLimit))
        return; // nothing to wait for: the state check decides
    lastWait_ = process.waitForFinished(kWaitLimit) ? 0 : 1;
    if (lastWait_ != 0) {
        process.kill();
        process.waitForFinished(2000);
    }
}

void RestartJob::waitSystemctl(const QString& verb)
{
    // The service manager keeps a start or stop job even when the client is given up on.
    const SystemctlResult result = runSystemctl({verb, unitName(kServiceName)}, kWaitLimit);
    if (result.started)
        lastWait_ = result.ran ? 0 : 1;
}

void RestartJob::startService()
{
    waitSystemctl(QStringLiteral("start"));
}

void RestartJob::stopService()
{
    waitSystemctl(QStringLiteral("stop"));
}

void RestartJob::restartTrayCopy()
{
    // The stopping copy leaves stp.dat, which ends the running copy within 1.5 seconds.
    runAndWait(scheduleProgram(), {QStringLiteral("-stop")});
    QThread::msleep(kTrayCopyPause);
    QCoreApplication::processEvents();
    QProcess skedo;
    skedo.setProgram(scheduleProgram());
    skedo.setArguments({QStringLiteral("-start")});
    skedo.setWorkingDirectory(dataFolder());
    skedo.setStandardInputFile(QProcess::nullDevice());
    if (!skedo.startDetached())
        qWarning("restart: cannot start %s: %s", qPrintable(scheduleProgram()), qPrintable(skedo.errorString()));
}

void RestartJob::tick()
{
    tmrLoad.stop();
    const bool starts = command_ == QLatin1String("ss") || command_ == QLatin1String("is");
    if (starts && state() != servicestate::running) {
        startService();
        if (state() != servicestate::running || lastWait_ != 0)
            tellFailure(startFailureText());
        else if (command_ == QLatin1String("is"))
            writeMarker(marker::serviceInstalled, QStringLiteral("ss.ini"));
    } else if (command_ == QLatin1String("rs")) {
        if (!state().isEmpty()) {
            if (state() == servicestate::running) {
                stopService();
                if (state() != servicestate::stopped || lastWait_ != 0) {
                    tellFailure(stopFailureText());
                    run(view_.closeWindow);
                }
            }
            if (state() != servicestate::running) {
                startService();
                if (state() != servicestate::running || lastWait_ != 0) {
                    tellFailure(startFailureText());
                    run(view_.closeWindow);
                }
            }
        } else {
            restartTrayCopy();
        }
    }
    run(view_.setBusyPointer, false);
    run(view_.setOnTop, false);
    run(view_.closeWindow);
    emit finished();
}

} // namespace skedo
