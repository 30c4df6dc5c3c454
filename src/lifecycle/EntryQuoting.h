// Quoting of paths for the two files the desktop reads: a desktop entry's Exec key and a systemd unit.
#pragma once

#include <QString>
#include <optional>

namespace skedo {

// One argument of a desktop entry's Exec key, as the value is written in the file. A line break,
// carriage return or tab is written as the string escape ("\n", "\r", "\t") inside the quotes;
// any other control character cannot be carried by the format, and gives nothing.
std::optional<QString> quotedForDesktopEntry(const QString& argument);

// Where a unit value goes: the program of a command line (systemd refuses quotes, backslashes and
// control characters in it), a later argument of a command line ("$" expands there), or an Environment= assignment.
enum class UnitValue { Program, Argument, Assignment };

// A double-quoted unit value with "\\", "\"", "%%" (and "$$" in a command line), and every
// control character as a C escape, so that no line break can start a key of its own. Nothing
// when kind is Program and the text holds a character systemd refuses there.
std::optional<QString> quotedForUnit(const QString& text, UnitValue kind);

} // namespace skedo
