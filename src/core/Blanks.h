// Trimming of blanks alone: tabs, line breaks and other white space stay, as data.
#pragma once

#include <QStringView>

namespace skedo {

// The text without its leading and trailing blanks (U+0020).
QStringView trimBlanks(QStringView text);

} // namespace skedo
