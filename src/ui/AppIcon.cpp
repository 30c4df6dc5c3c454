// The program's icon from the built-in resources (the PNGs; the SVG needs no image plugin here).
#include "ui/AppIcon.h"

namespace skedo {

QIcon applicationIcon()
{
    static const QIcon icon = [] {
        QIcon built;
        for (const int size : {16, 32, 48, 64, 128})
            built.addFile(QStringLiteral(":/icons/skedo-%1.png").arg(size), QSize(size, size));
        return built;
    }();
    return icon;
}

} // namespace skedo
