// Prints the median time of 10,000 next-run steps over a mix of rules, and of 10,000 holiday tests.
#include "core/AppState.h"
#include "core/DateText.h"
#include "engine/Holidays.h"
#include "engine/NextRun.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace skedo;

namespace {

constexpr int kSteps = 10000;
constexpr int kRuns = 15;

struct Rule {
    const char* frequency;
    const char* time;
    bool skip;
};

const Rule kRules[] = {
    {"Daily mon tue wed thu fri", "08:00 AM", true},
    {"Weekly wed", "09:30 AM", false},
    {"Monthly 10", "10:00 AM", true},
    {"Monthly Month End", "11:00 PM", false},
    {"Hourly 3", "10:30 PM", true},
    {"Once 2", "01:00 PM", false},
    {"Minute 15", "11:50 PM", true},
    {"Daily sat sun", "07:00 AM", false},
};
constexpr int kRows = 400;

void fillRows()
{
    TaskTable& t = taskTable();
    t.clear();
    t.clock24 = false;
    for (int row = 1; row <= kRows; ++row) {
        const Rule& rule = kRules[row % std::size(kRules)];
        t.at(row, Field::number) = QString::number(row);
        t.at(row, Field::task) = QStringLiteral("/usr/bin/true");
        t.at(row, Field::status) = statustext::active;
        t.at(row, Field::frequency) = QString::fromLatin1(rule.frequency);
        t.at(row, Field::startDate) = datetext::defaultText(QDate(2026, 1, 1).addDays(row % 28));
        t.at(row, Field::startTime) = QString::fromLatin1(rule.time);
        t.at(row, Field::skipHolidays) = rule.skip ? QStringLiteral("1") : QStringLiteral("0");
    }
    t.taskCount = kRows;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("SKEDO_DIR", QFile::encodeName(dir.path()));
    datetext::setLocale(QLocale(QStringLiteral("en_US")));
    processFlags().formReady = false; // no task file writes: the figures are the calculation alone

    // A calendar of 120 holidays over ten years.
    QByteArray holidays;
    for (int i = 0; i < 120; ++i)
        holidays += QDate(2026, 1, 1).addDays(i * 31).toString(QStringLiteral("MM/dd/yyyy")).toLatin1() +
                    "-!-holiday " + QByteArray::number(i) + "\r\n";
    QFile file(holidayFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(holidays);
    file.close();
    loadHolidays();

    std::vector<double> stepRuns;
    for (int run = 0; run < kRuns; ++run) {
        fillRows();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kSteps; ++i)
            advanceTask(1 + i % kRows);
        stepRuns.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }

    std::vector<double> holidayRuns;
    int found = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kSteps; ++i)
            found += isHoliday(QDate(2026, 1, 1).addDays(i % 3650)) ? 1 : 0;
        holidayRuns.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }

    const double steps = median(stepRuns);
    const double tests = median(holidayRuns);
    std::printf("advanceTask: median %.2f ms for %d steps (%.2f us a step), %d runs, %zu rules\n", steps, kSteps,
                steps * 1000.0 / kSteps, kRuns, std::size(kRules));
    std::printf("isHoliday:   median %.2f ms for %d tests (%.3f us a test), %zu holidays (%d hits a run)\n", tests,
                kSteps, tests * 1000.0 / kSteps, holidayTable().size(), found / kRuns);
    return 0;
}
