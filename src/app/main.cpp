// The skedo program: the scheduler, in the tray or as a user service.
#include "notify/SmtpTransport.h"
#include "remote/RemoteProtocol.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skedo"));
    QApplication::setOrganizationName(QStringLiteral("Skedo"));
    skedo::installSmtpTransport();
    skedo::installRemoteProtocol();
    return 0;
}
