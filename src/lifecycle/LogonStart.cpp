// The autostart entry and the unit file, with the quoting each format asks for.
#include "lifecycle/LogonStart.h"

#include "core/DataFolder.h"
#include "lifecycle/EntryQuoting.h"
#include "notify/ActivityLog.h"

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

QByteArray autostartEntry()
{
    const std::optional<QString> program = quotedForDesktopEntry(skedoProgramPath());
    if (!program)
        return {};
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Skedo\n"
                                         "Comment=Desktop task scheduler, started in the tray at logon\n"
                                         "Exec=%1 -m\n"
                                         "Icon=skedo\n"
                                         "Terminal=false\n")
                              .arg(*program);
    return entry.toUtf8();
}

QByteArray serviceUnit()
{
    const std::optional<QString> program = quotedForUnit(skedoProgramPath(), UnitValue::Program);
    const std::optional<QString> folder =
        quotedForUnit(QStringLiteral("SKEDO_DIR=") + dataFolder(), UnitValue::Assignment);
    if (!program || !folder)
        return {};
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
                             .arg(*program, *folder);
    return unit.toUtf8();
}

OwnedFileResult writeLogonStart(const AskToReplace& ask)
{
    const QByteArray entry = autostartEntry();
    if (entry.isEmpty()) {
        // The path itself stays out of the line: it would break the log's line form.
        writeLog(QStringLiteral("- The logon start entry was not written: the program's path holds a control "
                                "character, which a desktop entry cannot carry."));
        return OwnedFileResult::Failed;
    }
    return writeOwnedFile(autostartFilePath(), entry, ask);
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
