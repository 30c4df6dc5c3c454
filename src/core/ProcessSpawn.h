// Starting a program the way every task of this system starts: posix_spawn, no shell, own group.
#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace skedo {

struct SpawnRequest {
    QString program;       // a path, or a bare name looked up on PATH when searchPath is set
    QStringList argv;      // argv[0] included
    QString workingFolder; // empty: the caller's own
    bool searchPath = true;
    bool nullStandardStreams = false; // input and output on /dev/null instead of the caller's
    int outputFd = -1;                // when set, standard output and error go to it
    int inputFd = -1;                 // when set, standard input comes from it
};

struct Spawned {
    pid_t pid = 0;
    int error = 0; // errno of the failed start
};

// Starts the program in a process group of its own, with default signal dispositions, an empty
// signal mask, and no descriptor of the caller beyond 0, 1 and 2.
Spawned spawnInOwnGroup(const SpawnRequest& request);

} // namespace skedo
