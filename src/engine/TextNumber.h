// Reading a text as a number the way the task fields are read: leading blanks skipped, then the
// longest number at the front; anything unreadable is 0.
#pragma once

#include <QString>

namespace skedo {

double leadingNumber(QStringView text);

// leadingNumber(text) == 1: how every "1" / "0" flag of a task row is tested.
bool readsAsOne(QStringView text);

} // namespace skedo
