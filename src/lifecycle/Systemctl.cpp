// systemctl --user as a child process with a deadline.
#include "lifecycle/Systemctl.h"

#include <QProcess>
#include <QStandardPaths>

namespace skedo {
namespace {

int timeLimit = 10000;

} // namespace

void setSystemctlTimeLimit(int ms)
{
    timeLimit = ms > 0 ? ms : 10000;
}

SystemctlResult runSystemctl(const QStringList& arguments, int limitMs)
{
    SystemctlResult result;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty())
        return result;
    QProcess systemctl;
    systemctl.setProgram(program);
    systemctl.setArguments(QStringList{QStringLiteral("--user")} + arguments);
    systemctl.setStandardInputFile(QProcess::nullDevice());
    systemctl.setProcessChannelMode(QProcess::SeparateChannels);
    // Plain output, no pager, no password agent: nobody reads a terminal here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SYSTEMD_PAGER"), QString());
    environment.insert(QStringLiteral("SYSTEMD_COLORS"), QStringLiteral("0"));
    systemctl.setProcessEnvironment(environment);
    systemctl.start();
    if (!systemctl.waitForStarted(limitMs > 0 ? limitMs : timeLimit))
        return result;
    result.started = true;
    if (!systemctl.waitForFinished(limitMs > 0 ? limitMs : timeLimit)) {
        systemctl.kill();
        systemctl.waitForFinished(2000);
        return result;
    }
    result.ran = systemctl.exitStatus() == QProcess::NormalExit;
    result.exitCode = systemctl.exitCode();
    result.output = QString::fromUtf8(systemctl.readAllStandardOutput());
    return result;
}

} // namespace skedo
