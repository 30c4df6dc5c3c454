// The end of the running copy as a state: begun, waiting for the mail, over.
#include "lifecycle/ProgramEnd.h"

#include "engine/Launcher.h"
#include "notify/SmtpTransport.h"

#include <QCoreApplication>

namespace skedo {
ProgramEnd& programEnd()
{
    static ProgramEnd instance;
    return instance;
}

void endProgramAfterMail()
{
    Q_EMIT programEnd().ending();
    // A start waiting for its retry would otherwise run while the mail has its last seconds.
    abandonPendingStarts();
    finishEmailsBeforeExit([] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
}

} // namespace skedo
