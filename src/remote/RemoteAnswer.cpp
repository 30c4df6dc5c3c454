// Reading the agent's answers; pure, so that it can be fuzzed on its own.
#include "remote/RemoteAnswer.h"

namespace skedo {
namespace {
const QString kSeparator = QStringLiteral("-!-");
} // namespace

QString RemoteAnswer::key() const
{
    if (fields.size() < 2)
        return QString();
    return fields.at(0) + kSeparator + fields.at(1);
}

RemoteAnswer parseRemoteAnswer(const QByteArray& datagram)
{
    RemoteAnswer answer;
    answer.text = QString::fromUtf8(datagram);
    if (answer.text.isEmpty() || answer.text == QLatin1String("-1")) {
        answer.kind = RemoteAnswer::Kind::Ignored;
        return answer;
    }
    answer.fields = answer.text.split(kSeparator);
    answer.kind = answer.fields.size() < 3 ? RemoteAnswer::Kind::Short : RemoteAnswer::Kind::Run;
    return answer;
}

bool isLiveRunsAnswer(const QString& text)
{
    return text == kLiveRunsAnswer || text.startsWith(kLiveRunsAnswer + kSeparator);
}

QSet<QString> liveRunKeys(const QString& text)
{
    QSet<QString> keys;
    const QStringList fields = text.split(kSeparator);
    for (qsizetype i = 1; i + 1 < fields.size(); i += 2)
        keys.insert(fields.at(i) + kSeparator + fields.at(i + 1));
    return keys;
}

QString stopKeyOf(const QString& startReply)
{
    const QStringList fields = startReply.split(kSeparator);
    return fields.size() > 1 ? fields.at(1) : QString();
}

} // namespace skedo
