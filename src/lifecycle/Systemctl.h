// Runs the systemctl found on PATH for the user's service manager: never through a shell, always
// with a time limit, so that a missing command, a missing user manager or a hang is a failure.
#pragma once

#include <QString>
#include <QStringList>

namespace skedo {

struct SystemctlResult {
    bool started = false; // the command could be started at all
    bool ran = false;     // it started and ended within the limit
    int exitCode = -1;
    QString output; // standard output
    bool ok() const { return ran && exitCode == 0; }
};

// "systemctl --user" + arguments; the limit in milliseconds (the program's default when 0).
SystemctlResult runSystemctl(const QStringList& arguments, int limitMs = 0);

// Sets the limit (10 s by default, and again for 0); tests shorten it.
void setSystemctlTimeLimit(int ms);

} // namespace skedo
