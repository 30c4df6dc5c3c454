// The failure notice against a real notification area (Xvfb, openbox, trayer): a run that does not
// start shows the tray icon's message, and nothing once the Options item has switched it off.
#include "UiFixture.h"
#include "XDesktop.h"

#include "core/DateText.h"
#include "engine/Launcher.h"
#include "engine/RunHistory.h"
#include "ui/TrayIcon.h"

#include <QAction>
#include <QLabel>

using namespace skedo;
using namespace skedo::test;

namespace {

bool haveX = false;
XDesktop* desktop = nullptr;

// The message balloon Qt draws beside an XEmbed tray icon.
QWidget* shownBalloon()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QBalloonTip")
            return w;
    return nullptr;
}

void launchMissingProgram()
{
    QString line = QStringLiteral("/no/such/program");
    launchTask(QStringLiteral("1"), line);
}

} // namespace

class FailureNoticeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!haveX)
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
        for (const char* tool : {"openbox", "trayer"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)")
                                     .arg(QString::fromLatin1(tool))));
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        setLaunchRetryWaitMs(10);
        QVERIFY(desktop->startWindowManager());
        QVERIFY(desktop->ensureTray());
    }

    void failedStartShowsTheTrayMessage()
    {
        UiFixture f(row(1, "/no/such/program", "3/10/2026", "9:00 AM", "", "Active", "Daily mon tue wed thu fri"));
        QTest::qWait(300);
        emit hooks().addTrayIcon();
        TrayIcon& tray = *f.window->tray();
        QVERIFY(tray.icon().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(tray.icon().geometry().left() > 512, 10000); // embedded

        launchMissingProgram();
        QTRY_VERIFY_WITH_TIMEOUT(shownBalloon(), 30000);
        const QString shown = [] {
            QStringList texts;
            for (const QLabel* label : shownBalloon()->findChildren<QLabel*>())
                texts << label->text();
            return texts.join(QLatin1Char('|'));
        }();
        QVERIFY2(shown.contains(QStringLiteral("Skedo - Task 1 failed")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("/no/such/program did not start.")), qPrintable(shown));
        shownBalloon()->hide();

        // Switched off in the Options menu: the next failure shows nothing.
        f.window->action(QStringLiteral("mnuNotifyOnFailure"))->trigger();
        QVERIFY(!failureNoticesEnabled());
        launchMissingProgram();
        QTest::qWait(500);
        QVERIFY(!shownBalloon());
        f.window->action(QStringLiteral("mnuNotifyOnFailure"))->trigger();
        emit hooks().removeTrayIcon();
        // Without the icon there is nowhere to show it, and nothing fails.
        QVERIFY(!tray.showNotice(QStringLiteral("t"), QStringLiteral("x")));
    }
};

int main(int argc, char** argv)
{
    XDesktop x;
    desktop = &x;
    haveX = x.startServer();
    if (!haveX)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FailureNoticeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_failure_notice.moc"
