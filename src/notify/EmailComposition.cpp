// The composition of the task e-mails.
#include "notify/EmailComposition.h"

#include "notify/Email.h"
#include "store/TextNumber.h"

namespace skedo {

bool emailWanted(const TaskRow& row, EmailOccasion occasion)
{
    switch (occasion) {
    case EmailOccasion::Launch:
    case EmailOccasion::RemoteStart:
        return readsAsOne(row[Field::emailOnLaunch]);
    case EmailOccasion::Completion:
        return readsAsOne(row[Field::emailOnComplete]);
    case EmailOccasion::RemoteCompletion:
        return row[Field::emailOnComplete] == QLatin1String("1");
    }
    return false;
}

EmailContent composeEmail(const TaskRow& row, EmailOccasion occasion)
{
    switch (occasion) {
    case EmailOccasion::Launch:
        if (isReminder(row))
            return {row[Field::launchAddresses], row[Field::launchMessage].trimmed(),
                    row[Field::description].trimmed()};
        [[fallthrough]];
    case EmailOccasion::RemoteStart:
        return {row[Field::launchAddresses], kAutoEmailSubject, row[Field::launchMessage].trimmed()};
    case EmailOccasion::Completion:
    case EmailOccasion::RemoteCompletion:
        return {row[Field::completeAddresses], kAutoEmailSubject, row[Field::completeMessage].trimmed()};
    }
    return {};
}

void sendTaskEmails(const TaskRow& row, EmailOccasion occasion)
{
    const TaskRow copy = row;
    if (!emailWanted(copy, occasion))
        return;
    const EmailContent content = composeEmail(copy, occasion);
    // The messages go out on the mail worker, so nothing waits for them here.
    sendEmailToList(content.addresses, content.subject, content.body, taskTable().smtpServer);
}

} // namespace skedo
