// Pictures of the main window for a look by eye; runs only when SKEDO_SCREENSHOT_DIR names a folder.
#include "UiFixture.h"
#include "ui/Translations.h"

#include <QListWidget>
#include <QMenu>

#include "engine/Holidays.h"
#include "engine/RunHistory.h"
#include "lifecycle/LifecycleSignals.h"
#include "ui/TaskGridModel.h"
#include "ui/frmEmailSettings.h"
#include "ui/frmShowDetails.h"
#include "ui/holidayFRM.h"

#include <QLabel>

using namespace skedo;
using namespace skedo::test;

class TestScreenshots : public QObject {
    Q_OBJECT
private slots:
    // The pictures speak the locale's language, as the program does (LANG=de_DE.UTF-8 for German ones).
    void initTestCase()
    {
        isolateSettings();
        installTranslations();
    }
    void pictures()
    {
        const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("SKEDO_SCREENSHOT_DIR is not set");
        QByteArray lines;
        lines += row(1, "/usr/bin/backup-home", "3/11/2026", "10:00 PM", "", "Active", "Daily mon tue wed thu fri",
                     {{Field::description, "Nightly backup of the home folders"}});
        lines += row(2, kReminderMarker, "3/12/2026", "09:30 AM", "", "Active", "Once 1",
                     {{Field::description, "Call the dentist"},
                      {Field::emailOnLaunch, "1"},
                      {Field::launchMessage, "Dentist"},
                      {Field::launchAddresses, "me@example.com"}});
        lines += row(3, "/opt/report/make-report", "3/31/2026", "06:00 AM", "SERVER", "Inactive", "Monthly Month End",
                     {{Field::fileCheck, "1"},
                      {Field::requiredFiles, "/data/ready.flag"},
                      {Field::stopAfter, "Hours 2"},
                      {Field::description, "Month-end report"}});
        lines += row(4, "/usr/local/bin/sync-mail", "3/10/2026", "09:15 AM", "", "Running", "Minute 15");
        UiFixture f(lines);
        taskTable().at(4, Field::status) = QStringLiteral("Running");
        f.window->redrawTaskGrid();
        f.window->resize(1100, 760);
        const auto save = [&](const QString& name) {
            QCoreApplication::processEvents();
            QVERIFY(f.window->grab().save(dir + QLatin1Char('/') + name));
        };
        save(QStringLiteral("main.png"));
        f.openTask(1);
        save(QStringLiteral("task-settings.png"));
        f.SSTab()->setCurrentIndex(2);
        save(QStringLiteral("task-conditions.png"));
        f.openTask(3);
        f.SSTab()->setCurrentIndex(2);
        save(QStringLiteral("task3-conditions.png"));
        f.openTask(2);
        save(QStringLiteral("reminder-settings.png"));
        f.SSTab()->setCurrentIndex(2);
        save(QStringLiteral("reminder-conditions.png"));
        // A smaller window must still show every text.
        f.window->resize(900, 620);
        f.openTask(3);
        save(QStringLiteral("small-settings.png"));
        f.SSTab()->setCurrentIndex(2);
        save(QStringLiteral("small-conditions.png"));
        f.window->resize(1100, 760);
        f.SSTab()->setCurrentIndex(0);
        const auto savePopUp = [&](int row, const QString& name) {
            f.window->grid()->selectRow(row);
            QVERIFY(f.window->preparePopUp());
            QMenu* menu = f.window->popUpMenu();
            menu->popup(f.window->mapToGlobal(QPoint(300, 200)));
            QCoreApplication::processEvents();
            QVERIFY(menu->grab().save(dir + QLatin1Char('/') + name));
            menu->hide();
        };
        savePopUp(0, QStringLiteral("popup-active.png"));
        savePopUp(3, QStringLiteral("popup-running.png"));
    }

    void detailsView()
    {
        const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("SKEDO_SCREENSHOT_DIR is not set");
        QByteArray lines;
        lines += row(1, "/opt/report/make-report", "3/13/2026", "06:00 AM", "SERVER", "Inactive",
                     "Daily mon tue wed thu fri",
                     {{Field::fileCheck, "1"},
                      {Field::requiredFiles, "/data/ready.flag /data/input.csv"},
                      {Field::argsCheck, "1"},
                      {Field::arguments, "--month --quiet"},
                      {Field::skipHolidays, "1"},
                      {Field::stopAfter, "Hours 2"},
                      {Field::emailOnComplete, "1"},
                      {Field::completeMessage, "The month-end report is ready."},
                      {Field::completeAddresses, "boss@example.com me@example.com"},
                      {Field::description, "Month-end report"}});
        lines += row(2, kReminderMarker, "3/12/2026", "09:30 AM", "", "Active", "Once 1",
                     {{Field::description, "Call the dentist"},
                      {Field::emailOnLaunch, "1"},
                      {Field::launchAddresses, "me@example.com"}});
        UiFixture f(lines);
        f.folder.write(QStringLiteral("holiday.inf"), "03/16/2026-!-Spring Day\r\n");
        loadHolidays();
        for (int n : {1, 2}) {
            frmShowDetails details(n, f.window.get());
            details.show();
            QCoreApplication::processEvents();
            QVERIFY(details.grab().save(dir + QStringLiteral("/details-%1.png").arg(n)));
        }
    }

    // The e-mail settings, with the form of the server text beside its box.
    void emailSettings()
    {
        const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("SKEDO_SCREENSHOT_DIR is not set");
        UiFixture f(QByteArray{});
        frmEmailSettings email(f.window.get());
        email.show();
        QCoreApplication::processEvents();
        QVERIFY(email.grab().save(dir + QStringLiteral("/email-settings.png")));
    }

    // The service items of Options > Advanced, and a task whose last run failed: the grid's mark and
    // the tooltip that names the outcome.
    void advancedMenuAndFailedRun()
    {
        const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("SKEDO_SCREENSHOT_DIR is not set");
        UiFixture f(row(1, "/usr/bin/backup-home", "3/11/2026", "10:00 PM", "", "Active", "Daily mon tue wed thu fri") +
                    row(2, "/usr/local/bin/sync-mail", "3/10/2026", "09:15 AM", "", "Active", "Minute 15"));
        RunRecord failed;
        failed.task = 1;
        failed.program = QStringLiteral("/usr/bin/backup-home");
        failed.start = QDateTime(QDate(2026, 3, 10), QTime(22, 0));
        failed.end = failed.start.addSecs(75);
        failed.outcome = RunOutcome::Exited;
        failed.exitCode = 3;
        f.folder.write(QStringLiteral("runs.log"), encodeRunRecord(failed) + '\n');
        resetRunHistory();
        startRunHistory();
        f.window->redrawTaskGrid();
        f.window->resize(1100, 500);
        f.window->show();
        QCoreApplication::processEvents();
        QVERIFY(f.window->grab().save(dir + QStringLiteral("/grid-failed-run.png")));
        QLabel tip(f.window->gridModel()->failedRunText(0));
        tip.setFrameShape(QFrame::Box);
        tip.setMargin(4);
        QVERIFY(tip.grab().save(dir + QStringLiteral("/grid-failed-run-tooltip.png")));

        emit lifecycleSignals().advancedMenuShown(true);
        emit lifecycleSignals().serviceMenusChanged(true);
        emit f.window->findChild<QMenu*>(QStringLiteral("optMNU"))->aboutToShow();
        QMenu* advanced = f.window->findChild<QMenu*>(QStringLiteral("mnuAdvanced"));
        QVERIFY(advanced);
        advanced->popup(f.window->mapToGlobal(QPoint(200, 100)));
        QCoreApplication::processEvents();
        QVERIFY(advanced->grab().save(dir + QStringLiteral("/advanced-menu.png")));
        advanced->hide();
        resetRunHistory();
    }

    void holidayEditor()
    {
        const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("SKEDO_SCREENSHOT_DIR is not set");
        UiFixture f(QByteArray{});
        f.folder.write(QStringLiteral("holiday.inf"), "12/25/2026-!-Christmas Day\r\n01/01/2027-!-New Year's Day\r\n"
                                                      "07/04/2026-!-Independence Day\r\n11/26/2026-!-Thanksgiving\r\n");
        openHolidayEditor(f.window.get());
        holidayFRM* editor = openedHolidayEditor();
        QVERIFY(editor);
        editor->findChild<QListWidget*>(QStringLiteral("holidayLST"))->item(2)->setSelected(true);
        QCoreApplication::processEvents();
        QVERIFY(editor->grab().save(dir + QStringLiteral("/holiday-editor.png")));
        f.boxes->answers.push_back(PromptAnswer::No);
        editor->close();
    }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
