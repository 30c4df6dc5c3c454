// Shared set-up of the remote tests: a fresh folder, free ports, a recording mail transport.
#pragma once

#include "AgentRunner.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "notify/ActivityLog.h"
#include "notify/Email.h"
#include "remote/RemoteCheck.h"
#include "remote/RemoteProtocol.h"
#include "store/TaskTable.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <memory>

namespace skedo::test {

struct SentMail {
    QString recipient, subject, body, server;
};

// A stand-in agent on a loopback address: records what arrives and answers as the test says.
class FakeAgent {
public:
    explicit FakeAgent(const QHostAddress& address = QHostAddress::LocalHost)
    {
        bound = socket.bind(address, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket.receiveDatagram();
                received.append(d.data());
                replyPort = static_cast<quint16>(d.senderPort());
            }
        });
    }
    void answer(const QByteArray& text) { socket.writeDatagram(text, QHostAddress::LocalHost, replyPort); }
    quint16 port() const { return socket.localPort(); }

    QUdpSocket socket;
    bool bound = false;
    QList<QByteArray> received;
    quint16 replyPort = 0;
};

// The activity log as written so far.
inline QString logText()
{
    QFile f(logFilePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The line is in the pane and in the log.
inline bool reported(const QString& line)
{
    return paneText().contains(line) && logText().contains(line);
}

// A check as the machine browser starts it: the program of task shownTask, asked on host.
inline void startBrowserCheck(int taskNumber, const QString& host, int shownTask)
{
    CheckRequest request = browserCheck(shownTask, host);
    request.taskNumber = taskNumber;
    remoteCheck().start(request);
}

class RemoteFixture {
public:
    RemoteFixture()
    {
        resetRemoteProtocol();
        installRemoteProtocol();
        remoteTimings() = RemoteTimings{50, 50, 3};
        localPort = freeUdpPort();
        settings::setValue(settings::kRemoteLocalPort, localPort);
        setEmailTransport([this](const QString& r, const QString& s, const QString& b, const QString& srv) {
            mails.append({r, s, b, srv});
        });
        taskTable().smtpServer = QStringLiteral("mail.example.test");
    }
    ~RemoteFixture()
    {
        resetRemoteProtocol();
        remoteCheck().abandon();
        setEmailTransport({});
    }

    void useAgentPort(quint16 port) { settings::setValue(settings::kRemoteAgentPort, port); }

    // Task row 1 (and more): a remote task in "Starting", as the launcher leaves it.
    void addTask(int row, const QString& task, const QString& machine)
    {
        TaskTable& t = taskTable();
        t.taskCount = qMax(t.taskCount, row);
        t.at(row, Field::number) = QString::number(row);
        t.at(row, Field::task) = task;
        t.at(row, Field::runTaskOn) = machine;
        t.at(row, Field::status) = statustext::starting;
        t.at(row, Field::startDate) = QStringLiteral("1/5/2027");
        t.at(row, Field::startTime) = QStringLiteral("10:00:00 AM");
    }

    QString status(int row) const { return taskTable().at(row, Field::status); }
    QString reply(int row) const { return taskTable().state(row).remoteStartReply; }

    TestFolder folder;
    ScriptedPrompt prompt;
    QList<SentMail> mails;
    quint16 localPort = 0;
};

} // namespace skedo::test
