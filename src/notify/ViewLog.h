// The View Log command ("&Log File" of the View menu): open sktab.log in the desktop's viewer.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

// Opens a file with the desktop's viewer; returns whether a viewer was started.
using FileOpener = std::function<bool(const QString& path)>;

// Replaces the opener (the window layer installs QDesktopServices; tests install a recorder).
// The default starts xdg-open on the file without waiting for it.
void setFileOpener(FileOpener opener);

// Opens the log when it exists, else shows the "Enable to locate " box.
void viewLogCommand();

} // namespace skedo
