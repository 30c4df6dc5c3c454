// Nested event loops for the launcher's retries and the termination grace.
#include "engine/EventWait.h"

#include "store/TaskFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace skedo {

// Other handlers run inside a wait: the file must not lag behind the table while they do.
void waitWithEvents(int ms)
{
    writePendingSave();
    if (ms <= 0) {
        processPendingEvents();
        return;
    }
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void processPendingEvents()
{
    writePendingSave();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace skedo
