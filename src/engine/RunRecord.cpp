// The JSON-lines form of a run record: one object per line, instants in ISO 8601 with offset.
#include "engine/RunRecord.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace skedo {
namespace {

constexpr int kFormatVersion = 1;

const std::array<std::pair<RunOutcome, const char*>, 9> kWords = {{
    {RunOutcome::Exited, "exit"},
    {RunOutcome::Signalled, "signal"},
    {RunOutcome::StoppedByLimit, "limit"},
    {RunOutcome::StoppedByUser, "user"},
    {RunOutcome::FailedToStart, "failed-start"},
    {RunOutcome::RemoteCompleted, "remote-completed"},
    {RunOutcome::RemoteFailed, "remote-failed"},
    {RunOutcome::Unknown, "unknown"},
    {RunOutcome::StoppedForRestart, "restart"},
}};

QJsonValue instant(const QDateTime& moment)
{
    return moment.isValid() ? QJsonValue(moment.toOffsetFromUtc(moment.offsetFromUtc()).toString(Qt::ISODateWithMs))
                            : QJsonValue(QJsonValue::Null);
}

QDateTime readInstant(const QJsonValue& value)
{
    return value.isString() ? QDateTime::fromString(value.toString(), Qt::ISODateWithMs) : QDateTime();
}

} // namespace

qint64 RunRecord::latenessMs() const
{
    return due.isValid() && start.isValid() ? due.msecsTo(start) : 0;
}

qint64 RunRecord::durationMs() const
{
    return start.isValid() && end.isValid() ? start.msecsTo(end) : 0;
}

bool RunRecord::failed() const
{
    switch (outcome) {
    case RunOutcome::Exited:
        return exitCode != 0;
    case RunOutcome::Signalled:
    case RunOutcome::FailedToStart:
    case RunOutcome::RemoteFailed:
        return true;
    default:
        return false;
    }
}

QString outcomeWord(RunOutcome outcome)
{
    for (const auto& [value, word] : kWords)
        if (value == outcome)
            return QString::fromLatin1(word);
    return QStringLiteral("unknown");
}

std::optional<RunOutcome> outcomeFromWord(const QString& word)
{
    for (const auto& [value, text] : kWords)
        if (word == QLatin1String(text))
            return value;
    return std::nullopt;
}

QByteArray encodeRunRecord(const RunRecord& r)
{
    QJsonObject o;
    o.insert(QStringLiteral("v"), kFormatVersion);
    o.insert(QStringLiteral("task"), r.task);
    o.insert(QStringLiteral("program"), r.program);
    o.insert(QStringLiteral("description"), r.description);
    o.insert(QStringLiteral("machine"), r.machine);
    o.insert(QStringLiteral("remote"), r.remote);
    o.insert(QStringLiteral("due"), instant(r.due));
    o.insert(QStringLiteral("start"), instant(r.start));
    o.insert(QStringLiteral("end"), instant(r.end));
    o.insert(QStringLiteral("latenessMs"), r.latenessMs());
    o.insert(QStringLiteral("outcome"), outcomeWord(r.outcome));
    if (r.outcome == RunOutcome::Exited)
        o.insert(QStringLiteral("exitCode"), r.exitCode);
    if (r.outcome == RunOutcome::Signalled)
        o.insert(QStringLiteral("signal"), r.signal);
    if (!r.output.isEmpty()) {
        o.insert(QStringLiteral("output"), r.output);
        o.insert(QStringLiteral("outputBytes"), r.outputBytes);
        o.insert(QStringLiteral("outputCut"), r.outputCut);
    }
    if (r.attempt > 0)
        o.insert(QStringLiteral("attempt"), r.attempt);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<RunRecord> decodeRunRecord(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    const std::optional<RunOutcome> outcome = outcomeFromWord(o.value(QStringLiteral("outcome")).toString());
    if (o.value(QStringLiteral("v")).toInt() < 1 || !outcome || !o.value(QStringLiteral("task")).isDouble())
        return std::nullopt;
    RunRecord r;
    r.task = o.value(QStringLiteral("task")).toInt();
    r.program = o.value(QStringLiteral("program")).toString();
    r.description = o.value(QStringLiteral("description")).toString();
    r.machine = o.value(QStringLiteral("machine")).toString();
    r.remote = o.value(QStringLiteral("remote")).toBool();
    r.due = readInstant(o.value(QStringLiteral("due")));
    r.start = readInstant(o.value(QStringLiteral("start")));
    r.end = readInstant(o.value(QStringLiteral("end")));
    r.outcome = *outcome;
    r.exitCode = o.value(QStringLiteral("exitCode")).toInt();
    r.signal = o.value(QStringLiteral("signal")).toInt();
    r.output = o.value(QStringLiteral("output")).toString();
    r.outputBytes = o.value(QStringLiteral("outputBytes")).toInteger();
    r.outputCut = o.value(QStringLiteral("outputCut")).toInteger();
    r.attempt = o.value(QStringLiteral("attempt")).toInt();
    return r;
}

} // namespace skedo
