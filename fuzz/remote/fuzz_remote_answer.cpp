// Any datagram read as an agent answer: parsing never fails, its fields put back together are its
// text, and the text read again gives the same answer field for field.
#include "remote/RemoteAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "answer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const skedo::RemoteAnswer answer = skedo::parseRemoteAnswer(datagram);
    const QString key = answer.key();
    const QString event = answer.event();
    const QString stop = skedo::stopKeyOf(answer.text);
    const QString separator = QStringLiteral("-!-");
    using Kind = skedo::RemoteAnswer::Kind;
    if (answer.kind == Kind::Run && answer.fields.size() < 3)
        fail("run answer with fewer than three fields");
    if (answer.kind == Kind::Short && answer.fields.size() >= 3)
        fail("short answer with three fields");
    if (answer.kind != Kind::Ignored && answer.fields.join(separator) != answer.text)
        fail("fields do not make the text");
    for (const QString& field : answer.fields)
        if (field.contains(separator))
            fail("separator inside a field");
    if (answer.fields.size() >= 2 && key != answer.fields.at(0) + separator + answer.fields.at(1))
        fail("key");
    if (answer.kind == Kind::Run && event != answer.fields.at(2))
        fail("event");
    if (answer.fields.size() >= 2 && stop != answer.fields.at(1))
        fail("stop key");

    // The text as it travels again (UTF-8) is the same answer.
    const skedo::RemoteAnswer again = skedo::parseRemoteAnswer(answer.text.toUtf8());
    if (again.text != answer.text || again.kind != answer.kind || again.fields != answer.fields)
        fail("read again differs");

    // The agent's own answer built from this run and stop key reads back as them. Its keys are
    // decimal or hex digits; a key ending in "-!" would join the separator after it.
    const auto endsInBang = [](const QString& k) { return k.endsWith(QStringLiteral("-!")); };
    if (answer.fields.size() >= 2 && !endsInBang(answer.fields.at(0)) && !endsInBang(answer.fields.at(1))) {
        const skedo::RemoteAnswer started = skedo::parseRemoteAnswer((key + separator + QStringLiteral("s")).toUtf8());
        if (started.kind != Kind::Run || started.key() != key || started.event() != QStringLiteral("s") ||
            skedo::stopKeyOf(started.text) != stop)
            fail("start answer");
    }

    // A list of live runs names each run key and stop key pair it holds.
    if (skedo::isLiveRunsAnswer(answer.text)) {
        const QSet<QString> runs = skedo::liveRunKeys(answer.text);
        for (qsizetype i = 1; i + 1 < answer.fields.size(); i += 2)
            if (!runs.contains(answer.fields.at(i) + separator + answer.fields.at(i + 1)))
                fail("live run missing");
        if (runs.size() > answer.fields.size() / 2)
            fail("live run invented");
    }
    return 0;
}
