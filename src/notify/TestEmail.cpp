// sendTestEmail: its three boxes and the one message.
#include "notify/TestEmail.h"

#include "core/Prompt.h"
#include "notify/Email.h"
#include "notify/SmtpTransport.h"
#include "store/TaskTable.h"

#include <QCoreApplication>

namespace skedo {
namespace {

// The user-visible texts of this file, found by lupdate under the "TestEmail" context.
struct TestEmailText {
    Q_DECLARE_TR_FUNCTIONS(TestEmail)
};

} // namespace

void sendTestEmail()
{
    const QString server = taskTable().at(0, SettingsField::mailServer);
    if (server.isEmpty()) {
        tell(PromptIcon::Exclamation, kProgramTitle,
             TestEmailText::tr("Unable to locate your email server. In order for Skedo to send an email, you must "
                               "first configure Skedo to your email server. You can do this by selecting \"Email "
                               "Server Settings\" under the \"Options\" menu on the main form."));
        return;
    }
    const std::optional<QString> answer =
        prompt().input(TestEmailText::tr("Email Address"),
                       TestEmailText::tr("Please enter in destination email address for test email:"), QString());
    if (!answer || answer->trimmed().isEmpty())
        return;
    sendEmail(*answer, kTestEmailSubject,
              TestEmailText::tr("This is a test email from Skedo! Please do not reply to this email message. If you "
                                "have received this email, you will be able to receive auto-emails from Skedo!"),
              server.trimmed());
    // The box tells of the attempt once its outcome is known, so a failure is in the log first;
    // nothing waits for the send meanwhile.
    whenEmailsHandled([] {
        tell(PromptIcon::Information, TestEmailText::tr("Message Sent"),
             TestEmailText::tr("A test message has been sent. Please open your default email viewer to see if you "
                               "have received the test email message."));
    });
}

} // namespace skedo
