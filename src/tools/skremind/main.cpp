// The skremind program: the reminder message is the rest of its command line.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skedo Reminder"));
    const QString message = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));

    QMessageBox box(QMessageBox::Information, QStringLiteral("Skedo Reminder"), message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return 0;
}
