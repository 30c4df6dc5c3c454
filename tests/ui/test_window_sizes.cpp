// Every window fits a small screen: 1280x720 at scale 1, and 1920x1080 at scale 2 (the program runs
// itself again with QT_SCALE_FACTOR=2), with room left for the window frame and a panel.
#include "UiFixture.h"

#include "core/DateText.h"
#include "ui/WindowPlacement.h"
#include "ui/frmDownloadOT.h"
#include "ui/frmEmailSettings.h"
#include "ui/frmNetworkMachines.h"
#include "ui/frmShowDetails.h"
#include "ui/holidayFRM.h"
#include "ui/wizard/dlgTaskWizConditions.h"
#include "ui/wizard/dlgTaskWizEmailOptions.h"
#include "ui/wizard/dlgTaskWizardFreq.h"
#include "ui/wizard/dlgTaskWizardMain.h"
#include "ui/wizard/dlgTaskWizardTaskLocation.h"

#include <QProcess>
#include <QScreen>

using namespace skedo;
using namespace skedo::test;

class TestWindowSizes : public QObject {
    Q_OBJECT

    // Physical pixels a window may take: the screen less a frame and a panel.
    static QSize allowed()
    {
        const double scale =
            qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
        const QSize screen = scale >= 2.0 ? QSize(1920, 1080) : QSize(1280, 720);
        return QSize(int((screen.width() - 16) / scale), int((screen.height() - 64) / scale));
    }

    static void verifyFits(QWidget* w, const char* what)
    {
        const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
        const QSize room = allowed();
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 needs %2x%3, the screen leaves %4x%5")
                                .arg(QLatin1String(what))
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height())));
        // Shown, the window keeps within the free area of its screen.
        const QRect area = w->screen()->availableGeometry();
        if (needed.width() <= area.width() && needed.height() <= area.height())
            QVERIFY2(w->width() <= area.width() && w->height() <= area.height(), what);
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }

    void mainWindowFits()
    {
        UiFixture f(row(1, QStringLiteral("/usr/bin/true"), QStringLiteral("3/10/2026"), QStringLiteral("10:00 AM"),
                        QString(), QStringLiteral("Active"), QStringLiteral("Daily mon")));
        for (int tab = 0; tab < f.SSTab()->count(); ++tab) {
            f.SSTab()->setCurrentIndex(tab);
            verifyFits(f.window.get(), qPrintable(QStringLiteral("frmMain tab %1").arg(tab)));
        }
    }

    void dialogsFit()
    {
        UiFixture f(row(1, QStringLiteral("/usr/bin/true"), QStringLiteral("3/10/2026"), QStringLiteral("10:00 AM"),
                        QString(), QStringLiteral("Active"), QStringLiteral("Daily mon")));
        frmEmailSettings email(f.window.get());
        email.show();
        verifyFits(&email, "frmEmailSettings");
        holidayFRM holidays(f.window.get());
        holidays.show();
        verifyFits(&holidays, "holidayFRM");
        frmShowDetails details(1, f.window.get());
        details.show();
        verifyFits(&details, "frmShowDetails");
        frmDownloadOT prompt(f.window.get());
        prompt.show();
        verifyFits(&prompt, "frmDownloadOT");
        prompt.fillUnreachablePrompt(QStringLiteral("build-host.local"), 3000);
        verifyFits(&prompt, "frmDownloadOT, unreachable");
        frmNetworkMachines browser(f.window->editor(), f.window.get());
        browser.show();
        verifyFits(&browser, "frmNetworkMachines");
    }

    void wizardPagesFit()
    {
        UiFixture f(row(1, QStringLiteral("/usr/bin/true"), QStringLiteral("3/10/2026"), QStringLiteral("10:00 AM"),
                        QString(), QStringLiteral("Active"), QStringLiteral("Daily mon")));
        std::unique_ptr<QDialog> pages[] = {std::make_unique<dlgTaskWizardMain>(f.window.get()),
                                            std::make_unique<dlgTaskWizardTaskLocation>(f.window.get()),
                                            std::make_unique<dlgTaskWizardFreq>(f.window.get()),
                                            std::make_unique<dlgTaskWizConditions>(f.window.get()),
                                            std::make_unique<dlgTaskWizEmailOptions>(f.window.get())};
        for (auto& page : pages) {
            page->show();
            verifyFits(page.get(), page->metaObject()->className());
            page->hide();
        }
    }

    void geometryIsRemembered()
    {
        {
            QWidget first;
            placeWindow(&first, QStringLiteral("probe"), QSize(300, 200));
            QCOMPARE(first.size(), QSize(300, 200));
            first.show();
            first.resize(340, 230);
            first.close();
        }
        QWidget again;
        placeWindow(&again, QStringLiteral("probe"), QSize(300, 200));
        QCOMPARE(again.size(), QSize(340, 230));
        // A preferred size larger than the screen is cut to its free area.
        QWidget huge;
        placeWindow(&huge, QStringLiteral("huge"), QSize(5000, 5000));
        QVERIFY(huge.width() < huge.screen()->availableGeometry().width());
        QVERIFY(huge.height() < huge.screen()->availableGeometry().height());
    }

    // The same checks at twice the scale, in a program of their own: the scale is read at start.
    void fitsAtScaleTwo()
    {
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QSKIP("this run is the scale-two run");
        QProcess again;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        again.setProcessEnvironment(env);
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("mainWindowFits"), QStringLiteral("dialogsFit"), QStringLiteral("wizardPagesFit")});
        QVERIFY(again.waitForFinished(120000));
        QVERIFY2(again.exitCode() == 0, again.readAll().constData());
    }
};

QTEST_MAIN(TestWindowSizes)
#include "test_window_sizes.moc"
