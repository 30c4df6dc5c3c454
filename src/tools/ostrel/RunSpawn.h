// Starting a run: the program found, checked against the allow-list, and spawned without a shell.
#pragma once

#include "core/ProcessSpawn.h"

#include <QString>
#include <QStringList>

namespace ostrel {

// The program a request names, as it will be started: an absolute, cleaned path; empty when a
// bare name is not found on PATH.
QString resolveProgram(const QString& program);

// Whether path (absolute, cleaned) is one of patterns: an exact path, a path with * and ?
// wildcards (which do not cross "/"), or a folder ending in "/" that holds it at any depth.
bool programAllowed(const QStringList& patterns, const QString& path);

// Starts path with argv (argv[0] as the request named the program) in a process group of its own,
// in workingFolder (empty: the agent's own), with standard input and output on /dev/null, default
// signal dispositions, and no descriptor of the agent beyond 0, 1 and 2.
skedo::Spawned spawnRun(const QString& path, const QStringList& argv, const QString& workingFolder);

} // namespace ostrel
