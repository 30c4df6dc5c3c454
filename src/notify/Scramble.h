// The scrambling of the e-mail credentials line: one routine for both directions.
#pragma once

#include <QByteArray>

namespace skedo {

// A first byte below 128 scrambles: two random digits 1-9, the input, one more digit, every byte
// toggled by 128. Otherwise unscrambles: the input trimmed of spaces, from its third byte on as
// many bytes as the untrimmed input's length minus 3, toggled back. The empty text stays empty.
QByteArray scrambleText(const QByteArray& text);

// The two directions on their own, for text whose direction is known (the credentials file),
// so that a user ID beginning with a byte of 128 or more is kept as typed.
QByteArray scrambleBytes(const QByteArray& plain);
QByteArray unscrambleBytes(const QByteArray& scrambled);

} // namespace skedo
