// clsNetwork.listServers with a stand-in avahi-browse on PATH, and the hosts-file fallback.
#include "remote/Network.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace skedo;

namespace {

void writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

class PathOverride {
public:
    explicit PathOverride(const QString& path) : saved_(qgetenv("PATH")) { qputenv("PATH", path.toUtf8()); }
    ~PathOverride() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

} // namespace

class TestNetwork : public QObject {
    Q_OBJECT
private slots:
    void listsAnnouncedHostsWithoutThisOne();
    void nothingAnnouncedGivesTheEmptyList();
    void avahiThatHangsIsCutShort();
    void withoutAvahiReadsTheHostsFile();
};

void TestNetwork::listsAnnouncedHostsWithoutThisOne()
{
    QTemporaryDir bin;
    const QByteArray own = QSysInfo::machineHostName().toUtf8();
    const QString argsFile = bin.filePath(QStringLiteral("args"));
    writeScript(bin.filePath(QStringLiteral("avahi-browse")),
                "echo \"$@\" > '" + argsFile.toUtf8() +
                    "'\n"
                    "/bin/cat <<'EOF'\n"
                    "+;eth0;IPv4;Printer;_ipp._tcp;local\n"
                    "=;eth0;IPv4;buildbox;_ssh._tcp;local;buildbox.local;192.168.1.20;22;\n"
                    "=;eth0;IPv4;Self;_ssh._tcp;local;" +
                    own +
                    ".local;192.168.1.2;22;\n"
                    "=;eth0;IPv6;buildbox;_ssh._tcp;local;buildbox.local;fe80::1;22;\n"
                    "=;eth0;IPv4;Printer;_ipp._tcp;local;printer.local;192.168.1.30;631;\"rp=ipp\"\n"
                    "=;eth0;IPv4;broken\n"
                    "=;eth0;IPv4;Apps;_http._tcp;local;alpha.local;192.168.1.40;80;\n"
                    "EOF\n");
    PathOverride path(bin.path());
    clsNetwork network;
    QCOMPARE(network.listServers(), QStringLiteral("buildbox.local;printer.local;alpha.local;"));
    QFile args(argsFile);
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(args.readAll().trimmed(), QByteArray("--all --terminate --resolve --parsable"));
}

void TestNetwork::nothingAnnouncedGivesTheEmptyList()
{
    QTemporaryDir bin;
    writeScript(bin.filePath(QStringLiteral("avahi-browse")),
                "echo 'Failed to create client object: Daemon not running' >&2\nexit 1\n");
    PathOverride path(bin.path());
    clsNetwork network;
    QCOMPARE(network.listServers(), QString());
}

void TestNetwork::avahiThatHangsIsCutShort()
{
    QTemporaryDir bin;
    writeScript(bin.filePath(QStringLiteral("avahi-browse")),
                "echo '=;eth0;IPv4;x;_ssh._tcp;local;early.local;10.0.0.1;22;'\nexec /bin/sleep 60\n");
    PathOverride path(bin.path());
    clsNetwork network;
    network.browseTimeoutMs = 500;
    QCOMPARE(network.listServers(), QStringLiteral("early.local;"));
}

void TestNetwork::withoutAvahiReadsTheHostsFile()
{
    QTemporaryDir bin; // an empty PATH folder: no avahi-browse
    PathOverride path(bin.path());
    const QByteArray own = QSysInfo::machineHostName().toUtf8();
    const QString hosts = bin.filePath(QStringLiteral("hosts"));
    QFile f(hosts);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("127.0.0.1 localhost\n"
            "127.0.1.1 " +
            own +
            "\n"
            "::1 localhost ip6-localhost\n"
            "ff02::1 ip6-allnodes\n"
            "# 10.0.0.9 commented\n"
            "10.0.0.5   files  files.lan # the file server\n"
            "10.0.0.6 " +
            own +
            "\n"
            "fd00::7 db\n"
            "garbage\n"
            "10.0.0.8 files\n");
    f.close();
    clsNetwork network;
    network.hostsFile = hosts;
    QCOMPARE(network.listServers(), QStringLiteral("files;files.lan;db;"));
    network.hostsFile = bin.filePath(QStringLiteral("missing"));
    QCOMPARE(network.listServers(), QString());
}

QTEST_GUILESS_MAIN(TestNetwork)
#include "test_network.moc"
