// Reading the scheduler's requests; pure, so that it can be fuzzed on its own.
#include "AgentRequest.h"

#include <QProcess>

namespace ostrel {

AgentRequest parseAgentRequest(const QByteArray& datagram)
{
    AgentRequest request;
    request.text = QString::fromUtf8(datagram);
    const QString& text = request.text;
    if (text.isEmpty() || text == QLatin1String("-1")) {
        request.kind = AgentRequest::Kind::Ignored;
    } else if (text == QLatin1String("connectTest")) {
        request.kind = AgentRequest::Kind::ConnectTest;
    } else if (text == QLatin1String("-v-!-liveRuns")) {
        // Read as a path check by an agent that does not know it: "-!-" never starts a program's name.
        request.kind = AgentRequest::Kind::LiveRuns;
    } else if (text.startsWith(QLatin1String("-v"))) {
        request.kind = AgentRequest::Kind::Verify;
        request.path = text.mid(2);
    } else if (text.startsWith(QLatin1String("-t"))) {
        request.kind = AgentRequest::Kind::Stop;
        request.stopKey = text.mid(2);
    } else {
        // Split as a shell splits words, honouring quotes; no shell ever sees the text.
        QStringList words = QProcess::splitCommand(text);
        if (words.isEmpty() || words.first().isEmpty() || words.first().contains(QChar(0))) {
            request.kind = AgentRequest::Kind::Unrunnable;
        } else {
            request.kind = AgentRequest::Kind::Run;
            request.program = words.takeFirst();
            request.arguments = words;
        }
    }
    return request;
}

QString logForm(const QString& text)
{
    constexpr qsizetype limit = 200;
    QString out;
    for (qsizetype i = 0; i < text.size() && out.size() < limit; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (out.size() >= limit)
        out += QStringLiteral("...");
    return out;
}

} // namespace ostrel
