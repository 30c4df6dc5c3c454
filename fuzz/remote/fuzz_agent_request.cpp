// Any datagram read as a scheduler request: parsing and the log form never fail, the text read again
// is the same request, and the requests the scheduler builds read back as what they carry.
#include "AgentRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "request: %s\n", what);
    std::abort();
}

bool sameRequest(const ostrel::AgentRequest& a, const ostrel::AgentRequest& b)
{
    return a.kind == b.kind && a.text == b.text && a.path == b.path && a.stopKey == b.stopKey &&
           a.program == b.program && a.arguments == b.arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ostrel::AgentRequest request = ostrel::parseAgentRequest(datagram);
    const QString shown = ostrel::logForm(request.text);
    if (shown.size() > 200 * 6 + 3)
        fail("log form too long");
    for (const QChar c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            fail("control character in the log form");
    using Kind = ostrel::AgentRequest::Kind;
    if (request.kind == Kind::Run && (request.program.isEmpty() || request.program.contains(QChar(0))))
        fail("run without a program");
    if (request.kind == Kind::Verify && QStringLiteral("-v") + request.path != request.text)
        fail("verify path");
    if (request.kind == Kind::Stop && QStringLiteral("-t") + request.stopKey != request.text)
        fail("stop key");
    (void)ostrel::logForm(request.program);

    // The text as it travels again (UTF-8) is the same request.
    if (!sameRequest(ostrel::parseAgentRequest(request.text.toUtf8()), request))
        fail("read again differs");

    // The scheduler's stop and path check carry this text whole.
    const ostrel::AgentRequest stop = ostrel::parseAgentRequest((QStringLiteral("-t") + request.text).toUtf8());
    if (stop.kind != Kind::Stop || stop.stopKey != request.text)
        fail("stop request");
    const QString path = QStringLiteral("-v") + request.text;
    const ostrel::AgentRequest verify = ostrel::parseAgentRequest(path.toUtf8());
    if (path != QStringLiteral("-v-!-liveRuns") && (verify.kind != Kind::Verify || verify.path != request.text))
        fail("path check request");
    return 0;
}
