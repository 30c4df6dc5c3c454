// Keeps a window out of the task bar (the window system's skip-taskbar hint, where it has one).
#pragma once

class QWidget;

namespace skedo {

// Sets or clears the hint now and remembers it, so that applySkipTaskbar can renew it each time
// the window is shown again (window managers drop the hint of a hidden window).
void setSkipTaskbar(QWidget* window, bool skip);
void applySkipTaskbar(QWidget* window);
bool skipsTaskbar(const QWidget* window);

} // namespace skedo
