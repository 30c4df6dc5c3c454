// The program's icon in every size it ships, for the windows, the tray and the about box.
#pragma once

#include <QIcon>

namespace skedo {

QIcon applicationIcon();

} // namespace skedo
