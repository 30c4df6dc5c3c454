// The text of a data file: UTF-8, or Windows-1252 for a file an older single-byte program wrote.
#pragma once

#include <QByteArray>
#include <QString>

namespace skedo {

// Decodes bytes as UTF-8 when they are valid UTF-8, else as Windows-1252 (every byte then has a
// character, so nothing becomes U+FFFD); wasWindows1252 tells which.
QString decodeDataText(const QByteArray& bytes, bool& wasWindows1252);

// Windows-1252 alone: 0x80 to 0x9F by the code page's table (its five unassigned bytes as the C1
// controls of the same value), every other byte as Latin-1.
QString fromWindows1252(const QByteArray& bytes);

} // namespace skedo
