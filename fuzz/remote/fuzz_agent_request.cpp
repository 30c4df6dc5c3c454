// Any datagram read as a scheduler request: parsing and the log form never fail.
#include "AgentRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ostrel::AgentRequest request = ostrel::parseAgentRequest(datagram);
    const QString shown = ostrel::logForm(request.text);
    if (shown.size() > 200 * 6 + 3)
        std::abort();
    for (const QChar c : shown)
        if (c.unicode() < 0x20)
            std::abort();
    using Kind = ostrel::AgentRequest::Kind;
    if (request.kind == Kind::Run && (request.program.isEmpty() || request.program.contains(QChar(0))))
        std::abort();
    if (request.kind == Kind::Verify && !request.text.endsWith(request.path))
        std::abort();
    (void)ostrel::logForm(request.program);
    return 0;
}
