// Saving an edited holiday list: checked against the file format, sorted, written whole, installed.
#pragma once

#include "store/SortSearch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace skedo {

enum class HolidayEntryFault {
    None,
    BadDate,       // not a real date in the two-two-four form "mm/dd/yyyy" before the tab
    BadDescription // holds the field separator or a line break, which the file cannot carry
};

struct HolidayEntryCheck {
    HolidayEntryFault fault = HolidayEntryFault::None;
    QString entry; // the first entry at fault, as given
};

// The first entry of the display texts ("mm/dd/yyyy" + tab + description) that holiday.inf could
// not hold so that it reads back the same.
HolidayEntryCheck checkHolidayEntries(const QStringList& displayTexts);

// One table entry per display text, trimmed of blanks, keyed yyyyMMdd and sorted by key.
PairTable sortedHolidayEntries(const QStringList& displayTexts);

// The content of holiday.inf for sorted entries: one line per entry, date "-!-" description, CR LF.
QByteArray composeHolidayText(const PairTable& entries);

// Replaces holiday.inf by the entries through a synced temporary file and then makes them the
// holiday table. False when the file could not be written; file and table are then unchanged.
bool saveHolidayEntries(const PairTable& entries);

} // namespace skedo
