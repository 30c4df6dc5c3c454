// Pictures of every New Task wizard page in both modes, for a look by eye; runs only when
// SKEDO_SCREENSHOT_DIR names a folder.
#include "UiFixture.h"
#include "WizardDriver.h"
#include "ui/Translations.h"

#include <QDir>
#include <QScreen>

using namespace skedo;
using namespace skedo::test;

class TestWizardScreenshots : public QObject {
    Q_OBJECT
private slots:
    // The pictures speak the locale's language, as the program does (LANG=de_DE.UTF-8 for German ones).
    void initTestCase()
    {
        isolateSettings();
        installTranslations();
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("task") << "task";
        QTest::newRow("reminder") << "reminder";
    }
    void pictures()
    {
        QFETCH(QString, kind);
        const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("SKEDO_SCREENSHOT_DIR is not set");
        QDir().mkpath(dir);
        UiFixture f(row(1, "/usr/bin/backup", "3/20/2026", "10:00 PM", "", "Active", "Daily mon tue wed"));
        QStringList saved;
        const auto save = [&](WizardPage& page, const QString& name) {
            QTest::qWait(150);
            const QString path = dir + QStringLiteral("/wizard-") + kind + QLatin1Char('-') + name + ".png";
            // Under a window manager the picture takes in the frame with its caption.
            QPixmap picture = page.grab();
            if (QGuiApplication::platformName() == QLatin1String("xcb") && page.screen())
                picture = page.screen()->grabWindow(0, page.frameGeometry().x(), page.frameGeometry().y(),
                                                    page.frameGeometry().width(), page.frameGeometry().height());
            if (picture.save(path))
                saved << path;
        };
        const bool reminder = kind == QLatin1String("reminder");
        const int steps = driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                                      {{"dlgTaskWizardMain",
                                        [&](WizardPage& page) {
                                            if (reminder)
                                                click(page, "optNewTaskReminder");
                                            save(page, "1-welcome");
                                            next(page);
                                        }},
                                       {"dlgTaskWizardTaskLocation",
                                        [&](WizardPage& page) {
                                            if (!reminder)
                                                type(page, "wizardTaskTXT", QStringLiteral("/bin/sh"));
                                            type(page, "wizardDescTXT",
                                                 reminder ? QStringLiteral("Call the dentist about Thursday")
                                                          : QStringLiteral("Nightly copy of the home folders"));
                                            save(page, "2-location");
                                            next(page);
                                        }},
                                       {"dlgTaskWizardFreq",
                                        [&](WizardPage& page) {
                                            save(page, "3-schedule");
                                            next(page);
                                        }},
                                       {"dlgTaskWizConditions",
                                        [&](WizardPage& page) {
                                            click(page, "wizFileCK");
                                            type(page, "wizFileExistTXT", QStringLiteral("/data/ready.flag"));
                                            if (!reminder) {
                                                click(page, "wizChkStopTask");
                                            }
                                            save(page, "4-conditions");
                                            next(page);
                                        }},
                                       {"dlgTaskWizEmailOptions", [&](WizardPage& page) {
                                            click(page, "wizChkEmailWhenLaunched");
                                            save(page, "5-email");
                                            f.boxes->answers = {PromptAnswer::Yes};
                                            cancel(page);
                                        }}});
        QCOMPARE(steps, 5);
        QCOMPARE(saved.size(), 5);
    }
};

QTEST_MAIN(TestWizardScreenshots)
#include "test_wizard_screenshots.moc"
