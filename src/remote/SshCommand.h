// The words given to the system's ssh client: its options, and the remote commands as one argument
// that reads the same in every remote login shell.
#pragma once

#include "remote/SshMachines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace skedo {

// The text as one word of a POSIX shell, in single quotes: nothing inside is interpreted.
QString shellQuoted(const QString& text);

// The remote command that runs argv there: in a session (and process group) of its own, in the
// program's folder when the program is given by its full path, after one line on standard error
// that tells the group, with its standard error joined to its standard output; a program that is
// not there ends it with 127 before that line.
QString remoteRunCommand(const QStringList& argv);
// The remote command that ends the process group of a run: SIGTERM, then SIGKILL after graceMs.
QString remoteStopCommand(qint64 processGroup, int graceMs);
// The remote command of a check: exits 0 when the program is there and may be run, 1 when not.
QString remoteCheckCommand(const QString& program);

// The process group told by the start line of a run's standard error; nothing when buffer holds no
// whole start line yet. The line is taken out of buffer.
std::optional<qint64> takeStartLine(QByteArray& buffer);

// A /bin/sh script as a command line that every login shell reads alike: "echo <base64> |
// base64 -d | /bin/sh", the script run with its standard input from /dev/null.
QString portableRemoteCommand(const QString& script);

// The ssh client's arguments for a machine and a remote command (a /bin/sh script, passed on in
// its portable form): never a password or host-key question (BatchMode), no terminal, nothing
// read from standard input.
QStringList sshArguments(const SshMachine& machine, const QString& remoteCommand, int connectTimeoutSeconds);

// The exit status ssh itself uses for its own failures (no connection, key refused, unknown host).
inline constexpr int kSshFailureStatus = 255;

} // namespace skedo
