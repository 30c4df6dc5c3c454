// The persistent settings store (organisation "Skedo") and the names of its keys.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace skedo::settings {

inline const QString kPath = QStringLiteral("Path");
// The locales whose date and time forms sktab.dat and sktab.bak were written in: an array of
// entries "folder" (the data folder's canonical path), "locale" and "backupLocale".
inline const QString kFolderLocales = QStringLiteral("FolderLocales");
// The earlier form: one pair for whichever folder "Path" named; moved into kFolderLocales.
inline const QString kSharedTaskFileLocale = QStringLiteral("Locale");
inline const QString kSharedBackupFileLocale = QStringLiteral("BackupLocale");
inline const QString kTimerInterval = QStringLiteral("Parameters/TimerInterval");
inline const QString kRemoteLocalPort = QStringLiteral("Remote/LocalPort");
inline const QString kRemoteAgentPort = QStringLiteral("Remote/AgentPort");
// The ssh client configuration used for SSH machines (ssh -F); empty for the client's default.
inline const QString kSshConfigFile = QStringLiteral("Ssh/ConfigFile");
// The ssh client program; empty for "ssh" on PATH.
inline const QString kSshProgram = QStringLiteral("Ssh/Program");
// true: the SMTP password may go to a server that offers no encryption; by default it never does.
inline const QString kSmtpAllowPlainPassword = QStringLiteral("Email/AllowPasswordWithoutEncryption");

// A fresh handle on the store; QSettings handles are cheap and flush on destruction.
std::unique_ptr<QSettings> open();

QVariant value(const QString& key, const QVariant& fallback = {});
void setValue(const QString& key, const QVariant& value);

} // namespace skedo::settings
