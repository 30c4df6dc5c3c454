// Reading one datagram from the agent: its text, its fields and what kind of answer it is.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace skedo {

// The question which of the asker's runs an agent still holds. It reads as a path check to an agent
// that does not know it, which then answers "-f" (or "-p") and runs nothing.
inline const QString kLiveRunsQuestion = QStringLiteral("-v-!-liveRuns");
// The answer: this text, then "-!-", run key, "-!-", stop key for each run still alive.
inline const QString kLiveRunsAnswer = QStringLiteral("liveRuns");

struct RemoteAnswer {
    enum class Kind {
        Ignored, // empty or "-1"
        Short,   // a run answer with fewer than three fields
        Run,     // at least three fields; event() is the third
    };

    QString text;       // the whole datagram as text
    QStringList fields; // the text split at "-!-"
    Kind kind = Kind::Ignored;

    // The first two fields joined by "-!-": what a task's remoteStartReply must contain.
    QString key() const;
    QString event() const { return fields.size() > 2 ? fields.at(2) : QString(); }
};

// Never fails: any byte sequence gives an answer (invalid UTF-8 is replaced, not rejected).
RemoteAnswer parseRemoteAnswer(const QByteArray& datagram);

// Whether text is an answer to kLiveRunsQuestion.
bool isLiveRunsAnswer(const QString& text);
// The runs an answer to kLiveRunsQuestion names, each as its key() (run key "-!-" stop key).
QSet<QString> liveRunKeys(const QString& text);

// The second "-!-" field of a start reply, the key "-t" sends back; empty when there is none.
QString stopKeyOf(const QString& startReply);

} // namespace skedo
