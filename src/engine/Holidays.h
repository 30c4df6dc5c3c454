// The holiday calendar holiday.inf and the holiday test of a date.
#pragma once

#include "store/SortSearch.h"

#include <QDate>
#include <QString>

namespace skedo {

QString holidayFilePath(); // data folder + "/holiday.inf"

// Reads holiday.inf into the sorted table (writing the defaults first when it is missing or invalid;
// an invalid file is kept beside it first as "holiday.inf.invalid-<date-time>", with a log line) and
// hands the display texts, in file order, to the showHolidayList hook.
void loadHolidays();
void writeDefaultHolidays();
bool isHoliday(const QDate& date);

// The table sorted by key: column 0 "MM/dd/yyyy" + tab + description, column 1 "yyyyMMdd".
PairTable& holidayTable();

} // namespace skedo
