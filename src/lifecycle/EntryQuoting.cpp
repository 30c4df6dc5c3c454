// Desktop-entry and systemd quoting, refusing what either format cannot carry.
#include "lifecycle/EntryQuoting.h"

namespace skedo {
namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

} // namespace

std::optional<QString> quotedForDesktopEntry(const QString& argument)
{
    // The Exec key: reserved characters need the argument quoted; inside quotes '"', '`', '$' and
    // '\' are escaped with a backslash; a literal '%' is "%%". The value is then a string value,
    // whose own escape doubles each backslash again and spells out line breaks and tabs.
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    bool needsQuotes = false;
    for (const QChar c : argument) {
        if (isControl(c) && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
            return std::nullopt;
        needsQuotes = needsQuotes || reserved.contains(c);
    }
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!needsQuotes)
        return text;
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return quoted;
}

std::optional<QString> quotedForUnit(const QString& text, UnitValue kind)
{
    // systemd.syntax: double quotes group, backslash escapes (C escapes included); '%' starts a
    // specifier everywhere and '$' a variable in a command line, so those are doubled.
    QString quoted;
    for (const QChar c : text) {
        // systemd runs no program whose name holds a quote, a backslash or a control character.
        if (kind == UnitValue::Program && (isControl(c) || QStringLiteral("\"'\\").contains(c)))
            return std::nullopt;
        if (isControl(c)) {
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%') || (kind != UnitValue::Assignment && c == QLatin1Char('$')))
            quoted += c;
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace skedo
