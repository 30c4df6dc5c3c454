// The end of the running copy as a state: begun, waiting for the mail, over.
#include "lifecycle/ProgramEnd.h"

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
    finishEmailsBeforeExit([] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
}

} // namespace skedo
