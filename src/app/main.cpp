// The skedo program: the scheduler, in the tray or as a user service.
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skedo"));
    QApplication::setOrganizationName(QStringLiteral("Skedo"));
    return 0;
}
