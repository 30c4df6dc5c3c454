// The machines that tasks reach through the system's ssh client, kept in the settings, and the Host
// entries of an ssh client configuration that the machine browser offers.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace skedo {

// One machine reached over SSH. runTaskOn holds only the name: the transport comes from this list.
struct SshMachine {
    QString name;
    QString user; // empty: the ssh client's own choice (its configuration, else the local user)
    int port = 0; // 0: the ssh client's own choice
};

QList<SshMachine> sshMachines();
// The machine of that name (names compare without regard to case); nothing when it is no SSH machine.
std::optional<SshMachine> sshMachine(const QString& name);
bool isSshMachine(const QString& name);
// Adds the machine or replaces the entry of the same name.
void markSshMachine(const SshMachine& machine);
void unmarkSshMachine(const QString& name);

// The client configuration ssh is told to read (-F); empty for its own default (~/.ssh/config).
QString sshConfigFile();
// The configuration whose Host entries the browser offers: sshConfigFile, else ~/.ssh/config.
QString browsedSshConfigFile();

// The plain host names of the Host lines of an ssh client configuration, in order, once each;
// patterns (with "*", "?" or "!") name no single machine and are left out.
QStringList parseSshConfigHosts(const QByteArray& content);
QStringList sshConfigHosts(const QString& configFile);

} // namespace skedo
