// The event pass of the termination grace.
#include "engine/EventWait.h"

#include "store/TaskFile.h"

#include <QCoreApplication>

namespace skedo {

// Other handlers run inside the pass: the file must not lag behind the table while they do.
void processPendingEvents()
{
    writePendingSave();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace skedo
