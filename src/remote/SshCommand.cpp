// Quoting for the remote shell and the ssh client's arguments.
#include "remote/SshCommand.h"

#include "remote/SshMachines.h"

#include <QRegularExpression>

namespace skedo {
namespace {

// The first word of the line on standard error that tells a run's process group.
const QString kStartWord = QStringLiteral("skedo-ssh-started");

// "$0" is the program and "$@" its arguments: the words arrive as sh -c's own parameters, so the
// script itself never holds a word the user typed.
QString programThereTest()
{
    return QStringLiteral("case $0 in */*) test -f \"$0\" && test -x \"$0\";; "
                          "*) command -v -- \"$0\" >/dev/null 2>&1;; esac");
}

QString shCommand(const QString& script, const QStringList& words)
{
    QString command = QStringLiteral("/bin/sh -c ") + shellQuoted(script);
    for (const QString& w : words)
        command += QLatin1Char(' ') + shellQuoted(w);
    return command;
}

} // namespace

QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1String("'"), QLatin1String("'\"'\"'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString remoteRunCommand(const QStringList& argv)
{
    // setsid -w: the run is its own session and process group (its id is $$ once setsid has made
    // it), which a stop signals as a whole; -w hands the program's exit status back to ssh. The
    // program's standard error joins its standard output there, in the order written, as a local
    // run's both go to one file; ssh's own standard error is left for the start line and ssh.
    const QString script = programThereTest() +
                           QStringLiteral(" || { printf '%s: program not found\\n' \"$0\" >&2; exit 127; }; "
                                          "case $0 in /*) cd -- \"${0%/*}/\" || exit 127;; esac; "
                                          "echo \"") +
                           kStartWord + QStringLiteral(" $$\" >&2; exec \"$0\" \"$@\" 2>&1");
    return QStringLiteral("exec setsid -w ") + shCommand(script, argv);
}

QString remoteStopCommand(qint64 processGroup, int graceMs)
{
    const int steps = qMax(1, graceMs / 100);
    const QString group = QStringLiteral("-") + QString::number(processGroup);
    return QStringLiteral("kill -s TERM -- %1 2>/dev/null; n=0; "
                          "while kill -0 -- %1 2>/dev/null && [ $n -lt %2 ]; do sleep 0.1; n=$((n+1)); done; "
                          "kill -s KILL -- %1 2>/dev/null; exit 0")
        .arg(group)
        .arg(steps);
}

QString remoteCheckCommand(const QString& program)
{
    return QStringLiteral("exec ") + shCommand(programThereTest() + QStringLiteral(" || exit 1"), {program});
}

std::optional<qint64> takeStartLine(QByteArray& buffer)
{
    const QByteArray word = kStartWord.toLatin1() + ' ';
    qsizetype from = 0;
    while (from < buffer.size()) {
        const qsizetype end = buffer.indexOf('\n', from);
        if (end < 0)
            return std::nullopt;
        const QByteArray line = buffer.mid(from, end - from);
        if (line.startsWith(word)) {
            bool ok = false;
            const qint64 group = line.mid(word.size()).trimmed().toLongLong(&ok);
            if (ok && group > 1) {
                buffer.remove(from, end - from + 1);
                return group;
            }
        }
        from = end + 1;
    }
    return std::nullopt;
}

QString portableRemoteCommand(const QString& script)
{
    // ssh hands its command to the account's login shell, and fish, csh or zsh read quotes,
    // backslashes and "$" each in their own way. Letters, digits, "+/=", blanks and "|" mean the
    // same to all of them; the script is read by /bin/sh alone. The brace group is parsed whole
    // before it runs, and its standard input is not the pipe that carried the script.
    const QByteArray grouped = "{\n" + script.toUtf8() + "\n} </dev/null\n";
    return QStringLiteral("echo ") + QString::fromLatin1(grouped.toBase64()) + QStringLiteral(" | base64 -d | /bin/sh");
}

QStringList sshArguments(const SshMachine& machine, const QString& remoteCommand, int connectTimeoutSeconds)
{
    QStringList args{QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
                     QStringLiteral("-o"), QStringLiteral("ConnectTimeout=%1").arg(connectTimeoutSeconds),
                     QStringLiteral("-T"), QStringLiteral("-n")};
    if (const QString config = sshConfigFile(); !config.isEmpty())
        args << QStringLiteral("-F") << config;
    if (machine.port > 0)
        args << QStringLiteral("-p") << QString::number(machine.port);
    if (!machine.user.isEmpty())
        args << QStringLiteral("-l") << machine.user;
    // "--": a machine name can never be read as an option of ssh.
    args << QStringLiteral("--") << machine.name << portableRemoteCommand(remoteCommand);
    return args;
}

} // namespace skedo
