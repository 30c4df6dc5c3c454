// Where Skedo keeps its files and finds its companion programs and help pages.
#pragma once

#include <QString>

namespace skedo {

// The data folder: $SKEDO_DIR when set; else the running executable's folder when it already holds a
// sktab.dat (a portable copy); else $XDG_DATA_HOME/skedo (~/.local/share/skedo). Created on first use.
QString dataFolder();

// The same folder by the same rules, neither created nor remembered: what a read-only command reads.
QString dataFolderWithoutCreating();

// True when this process made the data folder: a first run, with nothing of the user's to lose.
bool dataFolderIsNew();

// dataFolder() + "/" + name.
QString dataFilePath(const QString& name);

// The folder of the running executable ($SKEDO_BIN_DIR when set, so that test programs find the
// programs of the build tree).
QString programFolder();

// A companion program (restart, skremind, null): beside the executable in a build tree, in
// libexec/skedo/ of the prefix in an install. A missing one is named by its place beside the executable.
QString companionProgramPath(const QString& name);

// The help page: help/index.html beside the executable in a build tree, share/doc/skedo/help/ in an install.
QString helpPagePath();

} // namespace skedo
