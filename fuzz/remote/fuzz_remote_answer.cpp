// Any datagram read as an agent answer: parsing, the key, the event and the stop key never fail.
#include "remote/RemoteAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const skedo::RemoteAnswer answer = skedo::parseRemoteAnswer(datagram);
    const QString key = answer.key();
    const QString event = answer.event();
    const QString stop = skedo::stopKeyOf(answer.text);
    using Kind = skedo::RemoteAnswer::Kind;
    if (answer.kind == Kind::Run && answer.fields.size() < 3)
        std::abort();
    if (answer.kind == Kind::Short && answer.fields.size() >= 3)
        std::abort();
    if (answer.kind != Kind::Ignored && !answer.text.startsWith(answer.fields.value(0)))
        std::abort();
    if (answer.fields.size() >= 2 && !answer.text.contains(key))
        std::abort();
    if (answer.kind == Kind::Run && !answer.text.contains(event))
        std::abort();
    if (answer.fields.size() >= 2 && stop != answer.fields.at(1))
        std::abort();
    return 0;
}
