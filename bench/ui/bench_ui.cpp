// Prints the median time of redrawTaskGrid with 500 tasks (without run history, and with every
// task's last run failed) and of loading one task into the editor.
#include "core/AppState.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/RunHistory.h"
#include "engine/RunRecord.h"
#include "store/TaskTable.h"
#include "ui/MainWindow.h"
#include "ui/TaskEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace skedo;

namespace {

void fillTable()
{
    TaskTable& table = taskTable();
    table.clear();
    table.clock24 = datetext::clock24();
    const QStringList frequencies = {"Daily mon tue wed thu fri", "Weekly wed", "Monthly 15",
                                     "Monthly Month End",         "Hourly 2",   "Minute 30"};
    for (int r = 1; r <= kMaxTasks; ++r) {
        TaskRow& row = table.rows[static_cast<size_t>(r)];
        row[Field::number] = QString::number(r);
        row[Field::task] = r % 7 == 0 ? kReminderMarker : QStringLiteral("/usr/local/bin/job-%1").arg(r);
        row[Field::startDate] = datetext::shortDate(QDate(2026, 3, 1).addDays(r % 60));
        row[Field::startTime] = datetext::canonicalTime(QTime(r % 24, r % 60), table.clock24);
        row[Field::runTaskOn] = r % 5 == 0 ? QStringLiteral("BUILDHOST") : QString();
        row[Field::status] = r % 3 == 0 ? statustext::inactive : statustext::active;
        row[Field::frequency] = frequencies[r % frequencies.size()];
        row[Field::fileCheck] = QStringLiteral("1");
        row[Field::requiredFiles] = QStringLiteral("/data/in.csv");
        row[Field::emailOnLaunch] = QStringLiteral("1");
        row[Field::launchMessage] = QStringLiteral("Started");
        row[Field::launchAddresses] = QStringLiteral("ops@example.com");
        row[Field::stopAfter] = QStringLiteral("Hours 2");
        row[Field::description] = QStringLiteral("Benchmark task number %1").arg(r);
        row[Field::priority] = QStringLiteral("n");
    }
    table.taskCount = kMaxTasks;
}

template <typename Work> double medianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir folder;
    qputenv("SKEDO_DIR", QFile::encodeName(folder.path()));
    QApplication app(argc, argv);
    fillTable();
    frmMain window;
    window.resize(1100, 760);
    window.show();
    window.editor()->refillTaskChoosers();
    processFlags().formReady = true;
    QCoreApplication::processEvents();

    const double redraw = medianMs(51, [&](int) {
        window.redrawTaskGrid();
        window.repaint(); // the rows on screen are painted too
    });
    // Five runs of every task in runs.log, the newest a failure: every row carries the mark.
    QByteArray runs;
    const TaskTable& table = taskTable();
    for (int n = 0; n < 5; ++n)
        for (int r = 1; r <= kMaxTasks; ++r) {
            RunRecord run;
            run.task = r;
            run.program = table.at(r, Field::task);
            run.start = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(600LL * n + r);
            run.end = run.start.addSecs(5);
            run.outcome = RunOutcome::Exited;
            run.exitCode = n == 4 ? 3 : 0;
            runs += encodeRunRecord(run) + '\n';
        }
    QFile log(runsLogPath());
    if (log.open(QIODevice::WriteOnly))
        log.write(runs);
    log.close();
    startRunHistory();
    const double redrawMarked = medianMs(51, [&](int) {
        window.redrawTaskGrid();
        window.repaint();
    });
    const double load = medianMs(101, [&](int i) { window.editor()->loadSettingsForm(1 + (i * 37) % kMaxTasks); });
    std::printf("redrawTaskGrid, 500 tasks: median %.2f ms (target < 30 ms)\n", redraw);
    std::printf("redrawTaskGrid, 500 tasks whose last run failed: median %.2f ms (target < 30 ms)\n", redrawMarked);
    std::printf("loadSettingsForm, one task: median %.2f ms (target < 10 ms)\n", load);
    return 0;
}
