// clsStartup on a Linux desktop: the logon start as an XDG autostart entry, the user service's
// unit file, and readRegEntry.
#pragma once

#include "lifecycle/OwnedFile.h"

#include <QString>

namespace skedo {

// $XDG_CONFIG_HOME (or ~/.config) + "/autostart/skedo.desktop".
QString autostartFilePath();
// $XDG_CONFIG_HOME (or ~/.config) + "/systemd/user/skedo.service".
QString unitFilePath();
// The skedo executable the entry and the unit start.
QString skedoProgramPath();

// The autostart entry: Type, Name, Exec (the executable and "-m"), Icon. Empty when the
// executable's path cannot be written in one (a control character other than a line break or tab).
QByteArray autostartEntry();
// The unit: ExecStart the executable, the data folder passed on, Restart=on-failure. Empty when
// the executable's path holds a quote, a backslash or a control character, which systemd refuses
// in a program.
QByteArray serviceUnit();

// The logon start value "Skedo": writing and deleting the autostart entry.
OwnedFileResult writeLogonStart(const AskToReplace& ask = {});
OwnedFileResult deleteLogonStart(const AskToReplace& ask = {});

// readRegEntry("Skedo"): when the logon start entry exists with an Exec line, the program folder
// becomes the current directory. Returns nothing, as the original.
void readRegEntry(const QString& valueName);

} // namespace skedo
