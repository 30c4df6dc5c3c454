// The details view's recent runs offscreen: the list from runs.log, the failed marks, the output
// viewer, and the Options item that switches the failure notice off.
#include "UiFixture.h"

#include "core/Settings.h"
#include "engine/Launcher.h"
#include "engine/RunHistory.h"
#include "ui/RecentRuns.h"
#include "ui/TaskGridModel.h"
#include "ui/frmShowDetails.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kProgram = QStringLiteral("/usr/bin/backup");

RunRecord run(int task, const QString& program, const QDateTime& start, qint64 ms, RunOutcome outcome, int code = 0)
{
    RunRecord r;
    r.task = task;
    r.program = program;
    r.machine = QStringLiteral("here");
    r.due = start;
    r.start = start;
    r.end = start.addMSecs(ms);
    r.outcome = outcome;
    r.exitCode = code;
    return r;
}

} // namespace

class TestRecentRuns : public QObject {
    Q_OBJECT

    // Task 1 over runs.log: twelve runs of task 1, the newest a failure with output, and runs of
    // another task and of an earlier program under the same number that the list leaves out.
    void writeRuns(UiFixture& f)
    {
        QByteArray lines;
        const QDateTime first(QDate(2026, 3, 9), QTime(8, 0));
        for (int i = 0; i < 11; ++i)
            lines += encodeRunRecord(run(1, kProgram, first.addSecs(600LL * i), 2400, RunOutcome::Exited)) + '\n';
        lines +=
            encodeRunRecord(run(2, QStringLiteral("/bin/other"), first.addDays(1), 1000, RunOutcome::Exited, 9)) + '\n';
        lines +=
            encodeRunRecord(run(1, QStringLiteral("/bin/was-here"), first.addDays(1), 1000, RunOutcome::Exited)) + '\n';
        RunRecord failed = run(1, kProgram, first.addSecs(7200), 185000, RunOutcome::Exited, 3);
        failed.output = QStringLiteral("output/1-failed.log");
        failed.outputCut = 4096;
        lines += encodeRunRecord(failed) + '\n';
        lines += "{\"v\":1,\"task\":1,\"outcome\":\"exit\",\"program\":\"/usr/bin/back"; // torn by a crash
        f.folder.write(QStringLiteral("runs.log"), lines);
        QDir(f.folder.path()).mkpath(QStringLiteral("output"));
        f.folder.write(QStringLiteral("output/1-failed.log"), "to stdout\nto stderr\n");
        resetRunHistory();
        startRunHistory();
    }

private slots:
    void initTestCase() { isolateSettings(); }
    void cleanup() { resetRunHistory(); }

    void listsTheLastTenNewestFirst()
    {
        UiFixture f(row(1, kProgram, "3/12/2026", "10:00 PM", "", "Active", "Daily mon tue wed thu fri sat sun"));
        writeRuns(f);
        frmShowDetails details(1);
        auto* list = details.findChild<QTreeWidget*>(QStringLiteral("lstRecentRuns"));
        QVERIFY(list);
        QCOMPARE(list->topLevelItemCount(), 10);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Start"));
        const QTreeWidgetItem* newest = list->topLevelItem(0);
        QCOMPARE(newest->text(0), QStringLiteral("3/9/2026 10:00:00 AM"));
        QCOMPARE(newest->text(1), QStringLiteral("3 min 5 s"));
        QCOMPARE(newest->text(2), QStringLiteral("Failed: exit code 3"));
        QVERIFY(newest->font(2).bold());
        QVERIFY(!newest->icon(2).isNull());
        const QTreeWidgetItem* next = list->topLevelItem(1);
        QCOMPARE(next->text(0), QStringLiteral("3/9/2026 9:40:00 AM"));
        QCOMPARE(next->text(1), QStringLiteral("2.4 s"));
        QCOMPARE(next->text(2), QStringLiteral("Completed"));
        QVERIFY(!next->font(2).bold());
        QVERIFY(!list->accessibleName().isEmpty());
        // A picture for a look by eye, as the screenshot test takes them.
        if (const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR"); !dir.isEmpty()) {
            details.show();
            QVERIFY(details.grab().save(dir + QStringLiteral("/details-recent-runs.png")));
        }
    }

    void outcomeTexts_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("failed");
        QTest::newRow("exit 0") << int(RunOutcome::Exited) << 0 << "Completed" << false;
        QTest::newRow("exit 3") << int(RunOutcome::Exited) << 3 << "Failed: exit code 3" << true;
        QTest::newRow("signal") << int(RunOutcome::Signalled) << 0 << "Failed: ended by signal SIGKILL" << true;
        QTest::newRow("limit") << int(RunOutcome::StoppedByLimit) << 0 << "Stopped by its limit" << false;
        QTest::newRow("user") << int(RunOutcome::StoppedByUser) << 0 << "Stopped by the user" << false;
        QTest::newRow("no start") << int(RunOutcome::FailedToStart) << 0 << "Failed: did not start" << true;
        QTest::newRow("remote") << int(RunOutcome::RemoteCompleted) << 0 << "Completed on here" << false;
        QTest::newRow("remote e") << int(RunOutcome::RemoteFailed) << 0 << "Failed: did not execute on here" << true;
    }
    void outcomeTexts()
    {
        QFETCH(int, outcome);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, failed);
        RunRecord r = run(1, kProgram, QDateTime(QDate(2026, 3, 9), QTime(8, 0)), 0, RunOutcome(outcome), code);
        r.signal = 9;
        QCOMPARE(runOutcomeText(r), text);
        QCOMPARE(r.failed(), failed);
        // What runs.log keeps reads back the same.
        const std::optional<RunRecord> back = decodeRunRecord(encodeRunRecord(r));
        QVERIFY(back);
        QCOMPARE(runOutcomeText(*back), text);
        QCOMPARE(back->start, r.start);
    }

    void opensTheOutputOfARun()
    {
        UiFixture f(row(1, kProgram, "3/12/2026", "10:00 PM", "", "Active", "Daily mon tue wed thu fri sat sun"));
        writeRuns(f);
        frmShowDetails details(1);
        auto* list = details.findChild<QTreeWidget*>(QStringLiteral("lstRecentRuns"));
        auto* view = details.findChild<QPushButton*>(QStringLiteral("cmdViewOutput"));
        QVERIFY(list && view);
        QVERIFY(!view->isEnabled());
        list->setCurrentItem(list->topLevelItem(1)); // no output captured
        QVERIFY(!view->isEnabled());
        list->setCurrentItem(list->topLevelItem(0));
        QVERIFY(view->isEnabled());
        view->click();
        frmRunOutput* viewer = details.findChild<frmRunOutput*>(QStringLiteral("frmRunOutput"));
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->loaded());
        QCOMPARE(viewer->text()->toPlainText(), QStringLiteral("to stdout\nto stderr\n"));
        QVERIFY(viewer->text()->isReadOnly());
        const auto* note = viewer->findChild<QLabel*>(QStringLiteral("lblOutputNote"));
        QCOMPARE(note->text(), QStringLiteral("The run printed more than is kept: the first 4096 bytes were dropped."));
        QPointer<frmRunOutput> closed(viewer);
        viewer->close();
        QTRY_VERIFY(!closed);

        // Pruned since: the viewer says so instead of showing nothing.
        QFile::remove(f.folder.file(QStringLiteral("output/1-failed.log")));
        view->click();
        viewer = details.findChild<frmRunOutput*>(QStringLiteral("frmRunOutput"));
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->loaded());
        QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("lblOutputNote"))->text(),
                 QStringLiteral("The output of this run is no longer kept."));
    }

    // The grid keeps the stored status and marks a task whose last run failed: the warning sign and
    // the outcome on the status cell, for the pointer and for a screen reader.
    void theGridMarksAFailedLastRun()
    {
        UiFixture f(row(1, kProgram, "3/12/2026", "10:00 PM", "", "Active", "Daily mon") +
                    row(2, "/bin/other", "3/12/2026", "10:00 PM", "", "Inactive", "Daily mon") +
                    row(3, "/no/such/program", "3/12/2026", "10:00 PM", "", "Active", "Daily mon"));
        // Task 1's newest run failed; task 2's newest under its number failed, but it ran another program
        // then; its own run completed.
        QByteArray lines;
        const QDateTime first(QDate(2026, 3, 9), QTime(8, 0));
        lines += encodeRunRecord(run(1, kProgram, first, 1000, RunOutcome::Exited)) + '\n';
        lines += encodeRunRecord(run(1, kProgram, first.addSecs(60), 1000, RunOutcome::Exited, 3)) + '\n';
        lines += encodeRunRecord(run(2, QStringLiteral("/bin/other"), first, 1000, RunOutcome::Exited)) + '\n';
        lines +=
            encodeRunRecord(run(2, QStringLiteral("/bin/was-here"), first.addSecs(60), 1000, RunOutcome::Signalled)) +
            '\n';
        f.folder.write(QStringLiteral("runs.log"), lines);
        resetRunHistory();
        startRunHistory();
        f.window->redrawTaskGrid();
        const TaskGridModel* grid = f.window->gridModel();
        const auto status = [grid](int row, int role) { return grid->data(grid->index(row, 6), role); };
        QCOMPARE(status(0, Qt::DisplayRole).toString(), QStringLiteral("Active"));
        QCOMPARE(status(0, Qt::ToolTipRole).toString(),
                 QStringLiteral("Last run 3/9/2026 8:01:00 AM: Failed: exit code 3"));
        QCOMPARE(status(0, Qt::AccessibleDescriptionRole), status(0, Qt::ToolTipRole));
        QVERIFY(!status(0, Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!grid->data(grid->index(0, 1), Qt::DecorationRole).isValid()); // only the status cell
        QCOMPARE(status(1, Qt::DisplayRole).toString(), QStringLiteral("Inactive"));
        QVERIFY(!status(1, Qt::DecorationRole).isValid());
        QVERIFY(!status(1, Qt::ToolTipRole).isValid());
        QVERIFY(!status(2, Qt::DecorationRole).isValid());

        // A run that fails now marks its row as soon as the grid shows it "Active" again.
        setLaunchRetryWaitMs(10);
        QString line = QStringLiteral("/no/such/program");
        launchTask(QStringLiteral("3"), line);
        QTRY_VERIFY(status(2, Qt::ToolTipRole).toString().endsWith(QStringLiteral(": Failed: did not start")));
        QCOMPARE(status(2, Qt::DisplayRole).toString(), QStringLiteral("Active"));
        // And a run that completes takes the mark away.
        lines += encodeRunRecord(run(1, kProgram, first.addSecs(120), 1000, RunOutcome::Exited)) + '\n';
        f.folder.write(QStringLiteral("runs.log"), lines);
        resetRunHistory();
        startRunHistory();
        f.window->redrawTaskGrid();
        QVERIFY(!status(0, Qt::DecorationRole).isValid());
    }

    void aTaskWithoutRunsSaysSo()
    {
        UiFixture f(row(1, kProgram, "3/12/2026", "10:00 PM", "", "Active", "Daily mon tue wed thu fri sat sun"));
        resetRunHistory();
        frmShowDetails details(1);
        QVERIFY(!details.findChild<QTreeWidget*>(QStringLiteral("lstRecentRuns"))->isVisibleTo(&details));
        QCOMPARE(details.findChild<QLabel*>(QStringLiteral("lblNoRuns"))->text(),
                 QStringLiteral("No runs recorded yet."));
    }

    void optionsItemSwitchesTheNoticeOff()
    {
        UiFixture f(row(1, QStringLiteral("/no/such/program"), "3/12/2026", "10:00 PM", "", "Active",
                        "Daily mon tue wed thu fri sat sun"));
        QStringList notices;
        QObject::connect(&hooks(), &WindowHooks::notifyTaskFailed,
                         [&notices](const QString& title, const QString&) { notices.append(title); });
        QAction* item = f.window->action(QStringLiteral("mnuNotifyOnFailure"));
        QVERIFY(item);
        QMenu* options = f.window->findChild<QMenu*>(QStringLiteral("optMNU"));
        emit options->aboutToShow();
        QVERIFY(item->isChecked()); // on by default
        const auto failOnce = [] {
            const QDateTime at(QDate(2026, 3, 10), QTime(9, 0));
            LocalLaunch launch = beginLocalLaunch(1, at, at);
            recordFailedStart(launch);
        };
        failOnce();
        QCOMPARE(notices, QStringList{QStringLiteral("Skedo - Task 1 failed")});

        item->trigger();
        QVERIFY(!failureNoticesEnabled());
        QCOMPARE(settings::value(QStringLiteral("Notifications/TaskFailed")).toBool(), false);
        failOnce();
        QCOMPARE(notices.size(), 1);
        emit options->aboutToShow();
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(failureNoticesEnabled());
        QObject::disconnect(&hooks(), &WindowHooks::notifyTaskFailed, nullptr, nullptr);
    }
};

QTEST_MAIN(TestRecentRuns)
#include "test_recent_runs.moc"
