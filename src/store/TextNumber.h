// Reading a task field as a number: leading white space skipped, an optional sign, ASCII digits
// with an optional decimal part; whatever follows is ignored, and a text without a number reads as 0.
#pragma once

#include <QStringView>

namespace skedo {

double leadingNumber(QStringView text);

// leadingNumber(text) == 1: how every "1" / "0" flag of a task row is tested.
bool readsAsOne(QStringView text);

// leadingNumber(text) without its decimal part (toward zero), held within +-1,000,000,000 so that
// a caller's position arithmetic cannot overflow: task numbers and list positions.
int leadingInteger(QStringView text);

} // namespace skedo
