// Whether the agent's runs that wait for their "c" are still alive on their machines.
#pragma once

#include "remote/RemoteAnswer.h"
#include "remote/RemoteOutbox.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace skedo {

// One question per machine at a time: which of this computer's runs it still holds. A run the
// answer leaves out, on a machine that cannot say (an agent that does not know the question) or
// that does not answer in time, ends as unknown: an answer lost on the way must not keep a task in
// progress for ever.
class RunLiveness final : public QObject {
    Q_OBJECT
public:
    explicit RunLiveness(RemoteOutbox& outbox);

    // Asks the machine of row's run, unless a question to it is open already.
    void askAbout(int row);
    // Asks every machine that holds a run; the period's timer calls it.
    void askEveryMachine();
    // A run has started: the period's questions keep going while any is held.
    void runStarted();

    // The question went out (the outbox's report).
    void questionSent(const OutgoingMessage& message);
    // The answer of a machine with an open question: "liveRuns…", or "-p"/"-f" from an agent that
    // does not know the question. True when it was taken as such.
    bool takeAnswer(const RemoteAnswer& answer, const QHostAddress& sender);
    // The machine's port was closed: true when a question was open there (its runs are ended).
    bool takeUnreachable(const QHostAddress& machine);

private:
    struct Question {
        QHostAddress machine;
        QString host;     // the machine as runTaskOn names it, for sending
        QStringList held; // the runs held there when it was asked, by key
        int attempts = 0;
        QDeadlineTimer answerBy;
    };
    void ask(const QHostAddress& machine, const QString& host);
    void send(Question& q);
    void answerTimeUp();
    void conclude(const Question& q, const QSet<QString>& alive);
    qsizetype indexOf(const QHostAddress& machine) const;

    RemoteOutbox& outbox_;
    QList<Question> questions_;
    QTimer period_;
    QTimer answerWait_;
};

// Ends row's remote run without word from its machine: "Active" again, the run's record closed as
// unknown, and a line saying why.
void endRemoteRunAsUnknown(int row, const QString& why);

} // namespace skedo
