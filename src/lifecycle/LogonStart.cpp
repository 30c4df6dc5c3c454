// The autostart entry and the unit file, with the quoting each format asks for.
#include "lifecycle/LogonStart.h"

#include "core/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace skedo {
namespace {

QString configFolder()
{
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    return configured.isEmpty() || !QDir::isAbsolutePath(configured) ? QDir::homePath() + QStringLiteral("/.config")
                                                                     : configured;
}

} // namespace

QString autostartFilePath()
{
    return configFolder() + QStringLiteral("/autostart/skedo.desktop");
}

QString unitFilePath()
{
    return configFolder() + QStringLiteral("/systemd/user/skedo.service");
}

QString skedoProgramPath()
{
    return programFolder() + QStringLiteral("/skedo");
}

QString quotedForDesktopEntry(const QString& argument)
{
    // A desktop entry's Exec key: reserved characters need the argument quoted; inside quotes
    // '"', '`', '$' and '\' are escaped with a backslash; a literal '%' is "%%". The value is
    // then a string value, whose own escape doubles each backslash again.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool needsQuotes = false;
    for (const QChar c : text)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return text;
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    return quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QString quotedForUnit(const QString& argument, bool commandLine)
{
    // systemd.syntax: double quotes group, backslash escapes; '%' starts a specifier everywhere
    // and '$' a variable in a command line, so those are doubled.
    QString text;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            text += QLatin1Char('\\');
        else if (c == QLatin1Char('%') || (commandLine && c == QLatin1Char('$')))
            text += c;
        text += c;
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QByteArray autostartEntry()
{
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Skedo\n"
                                         "Comment=Desktop task scheduler, started in the tray at logon\n"
                                         "Exec=%1 -m\n"
                                         "Icon=skedo\n"
                                         "Terminal=false\n")
                              .arg(quotedForDesktopEntry(skedoProgramPath()));
    return entry.toUtf8();
}

QByteArray serviceUnit()
{
    const QString unit = QStringLiteral("[Unit]\n"
                                        "Description=Skedo task scheduler\n"
                                        "\n"
                                        "[Service]\n"
                                        "Type=simple\n"
                                        "ExecStart=%1\n"
                                        // The tray copy and the service work on the same files.
                                        "Environment=%2\n"
                                        "Restart=on-failure\n"
                                        "\n"
                                        "[Install]\n"
                                        "WantedBy=default.target\n")
                             .arg(quotedForUnit(skedoProgramPath(), true),
                                  quotedForUnit(QStringLiteral("SKEDO_DIR=") + dataFolder(), false));
    return unit.toUtf8();
}

OwnedFileResult writeLogonStart(const AskToReplace& ask)
{
    return writeOwnedFile(autostartFilePath(), autostartEntry(), ask);
}

OwnedFileResult deleteLogonStart(const AskToReplace& ask)
{
    return removeOwnedFile(autostartFilePath(), ask);
}

void readRegEntry(const QString& valueName)
{
    if (valueName != QLatin1String("Skedo"))
        return;
    QFile entry(autostartFilePath());
    if (!entry.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("Exec=") && line.trimmed().size() > 5) {
            QDir::setCurrent(programFolder());
            return;
        }
    }
}

} // namespace skedo
