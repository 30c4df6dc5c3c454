// Reading one request datagram of the scheduler: what the agent is asked to do.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ostrel {

struct AgentRequest {
    enum class Kind {
        Ignored,     // empty, or "-1"
        ConnectTest, // "connectTest"
        LiveRuns,    // "-v-!-liveRuns": which of the asker's runs are still alive
        Verify,      // "-v" + path
        Stop,        // "-t" + stop key
        Run,         // a command line
        Unrunnable,  // a command line that names no program
    };
    Kind kind = Kind::Ignored;
    QString text;    // the whole request as text
    QString path;    // Verify
    QString stopKey; // Stop
    QString program; // Run
    QStringList arguments;
};

// Never fails: every byte sequence gives a request (invalid UTF-8 is replaced, not rejected).
AgentRequest parseAgentRequest(const QByteArray& datagram);

// A short, printable form of a request for the log: control characters escaped, long texts cut.
QString logForm(const QString& text);

} // namespace ostrel
