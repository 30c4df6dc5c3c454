// What each occasion sends: the recipients' field, the subject and the body of a task's e-mails.
#pragma once

#include "store/TaskTable.h"

#include <QString>
#include <functional>

namespace skedo {

enum class EmailOccasion {
    Launch,           // a task or reminder launched on this machine
    Completion,       // a task completed on this machine
    RemoteStart,      // the remote machine reported the start
    RemoteCompletion, // the remote machine reported the end
};

struct EmailContent {
    QString addresses; // the address field, split by recipientList
    QString subject;
    QString body;
};

// Whether the row asks for the occasion's e-mail: the flag reads as 1 (readsAsOne), except for a
// remote completion, whose flag must be exactly "1".
bool emailWanted(const TaskRow& row, EmailOccasion occasion);

// The occasion's recipients, subject and body. A launched reminder sends its launch message as
// the subject and its description as the body; everything else sends the auto subject.
EmailContent composeEmail(const TaskRow& row, EmailOccasion occasion);

// When wanted, one sendEmail per recipient with smtpServer. The row is copied first, so a table
// changed meanwhile does not change what is sent.
void sendTaskEmails(const TaskRow& row, EmailOccasion occasion);

} // namespace skedo
