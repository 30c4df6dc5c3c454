// The pure reading of holiday.inf text: the validation pass and the entries in file order.
#pragma once

#include "store/SortSearch.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace skedo {

// Whether the first ten characters of a line read as a date of the form MM/dd/yyyy.
bool isHolidayDateText(QStringView firstTen);

// Reads the content of a holiday file. Blank lines are passed over; every other line must contain
// "-!-" and open with a date. Returns the entries in file order (column 0 the display text, date
// part, its tabs read as blanks, + tab + description; column 1 the key), or nothing when the content
// is not a valid file.
// Content that is not valid UTF-8 is read as Windows-1252, which readAsWindows1252 then tells.
std::optional<PairTable> parseHolidayText(const QByteArray& content, bool* readAsWindows1252 = nullptr);

// The two default lines for the given year: December 25 of it and January 1 of the next.
QByteArray defaultHolidayText(int year);

} // namespace skedo
