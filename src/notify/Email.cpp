// Dispatch of e-mails to the installed transport.
#include "notify/Email.h"

#include <QStringList>

namespace skedo {
namespace {
EmailTransport& transport()
{
    static EmailTransport installed;
    return installed;
}
} // namespace

void setEmailTransport(EmailTransport t)
{
    transport() = std::move(t);
}

void sendEmail(const QString& recipient, const QString& subject, const QString& body, const QString& server)
{
    if (transport())
        transport()(recipient, subject, body, server);
}

QStringList recipientList(const QString& addresses)
{
    QStringList parts = addresses.trimmed().split(QLatin1Char(' '));
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

void sendEmailToList(const QString& addresses, const QString& subject, const QString& body, const QString& server,
                     const std::function<void()>& afterEach)
{
    for (const QString& recipient : recipientList(addresses)) {
        sendEmail(recipient, subject, body, server);
        if (afterEach)
            afterEach();
    }
}

} // namespace skedo
