// The main window's idle timers: the markers come through a watch on the data folder, and the
// title clock and the Frame1 caption tick only while the window is visible.
#include "UiFixture.h"

#include "core/AppState.h"
#include "core/DateText.h"
#include "lifecycle/SingleInstance.h"
#include "ui/TrayIcon.h"

#include <QGroupBox>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

namespace {

QByteArray oneTask()
{
    return row(1, "/bin/true", "3/11/2026", "10:00 AM", "", "Active", "Daily mon tue wed thu fri");
}

} // namespace

class MarkerWatchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void init() { resetInstanceLock(); }

    // Hidden, the window runs no timer of its own; shown again, its clock is current at once and
    // only the title clock runs (the watch brings the markers).
    void theClockSleepsWhileHidden()
    {
        UiFixture f(oneTask());
        QVERIFY(f.window->markersWatched());
        QVERIFY(!f.window->tmrDisplayTime.isActive());
        QVERIFY(f.window->titleClock.isActive());
        f.window->hide();
        QVERIFY(!f.window->tmrDisplayTime.isActive());
        QVERIFY(!f.window->titleClock.isActive());
        f.clock->set(QDateTime(QDate(2026, 3, 11), QTime(8, 0, 0)));
        f.window->show();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Skedo 2.0 - Wednesday, Mar 11, 2026 8:00:00 AM"));
        QVERIFY(!f.window->tmrDisplayTime.isActive());
        QVERIFY(f.window->titleClock.isActive());
        QVERIFY(f.window->titleClock.remainingTime() <= 1000 + frmMain::kTitleClockLagMs);
    }

    // pi.dat from a second start reaches a hidden window without any tick.
    void aMarkerReachesAHiddenWindow_data()
    {
        QTest::addColumn<bool>("quietly");
        QTest::newRow("pi.dat") << false;
        QTest::newRow("pi.dat with rm.dat") << true;
    }
    void aMarkerReachesAHiddenWindow()
    {
        QFETCH(bool, quietly);
        UiFixture f(oneTask());
        f.window->hide();
        QVERIFY(!f.window->tmrDisplayTime.isActive());
        if (quietly)
            f.folder.write(QStringLiteral("rm.dat"), "m\r\n");
        f.folder.write(QStringLiteral("pi.dat"), "running\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(!f.folder.exists(QStringLiteral("pi.dat")), 30000);
        QVERIFY(!f.folder.exists(QStringLiteral("rm.dat")));
        QCOMPARE(f.window->isVisible(), !quietly);
        QVERIFY(!f.window->tmrDisplayTime.isActive());
        QCOMPARE(f.window->titleClock.isActive(), !quietly);
    }

    void theStopMarkerClosesAHiddenWindow()
    {
        UiFixture f(oneTask());
        f.window->hide();
        f.folder.write(QStringLiteral("stp.dat"), "stop\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(!f.folder.exists(QStringLiteral("stp.dat")), 30000);
        QVERIFY(processFlags().closingByProgram);
    }
};

QTEST_MAIN(MarkerWatchTest)
#include "test_markerwatch.moc"
