// Where Skedo keeps its files and finds its companion programs.
#pragma once

#include <QString>

namespace skedo {

// The data folder: $SKEDO_DIR when set; else the running executable's folder when the user can
// write it; else $XDG_DATA_HOME/skedo (~/.local/share/skedo), created on first use.
QString dataFolder();

// dataFolder() + "/" + name.
QString dataFilePath(const QString& name);

// The folder of the running executable, where restart, skremind and null live.
QString programFolder();

// programFolder() + "/" + name; $SKEDO_BIN_DIR, when set, takes the executable's place so that
// test programs find the companions of the build tree.
QString companionProgramPath(const QString& name);

} // namespace skedo
