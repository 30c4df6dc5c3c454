// Window size and position remembered between runs, and first sizes that fit the screen.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace skedo {

// Gives the window its remembered geometry (QSettings "Windows/<key>") when that still lies on a
// screen, else the preferred size shrunk to fit the screen's free area; remembers the geometry
// whenever the window is hidden or closed.
void placeWindow(QWidget* window, const QString& key, QSize preferred);

} // namespace skedo
