// The e-mail seam: one sendEmail per recipient, through the installed transport.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

inline const QString kAutoEmailSubject = QStringLiteral("** Auto Email from Skedo! **");

// Sends one message; failures are handled inside (log line, then pane line), never returned.
using EmailTransport =
    std::function<void(const QString& recipient, const QString& subject, const QString& body, const QString& server)>;

// Replaces the transport (the SMTP client by default once it is installed; tests install a recorder).
void setEmailTransport(EmailTransport transport);

// sendEmail (recipient, subject, body, server).
void sendEmail(const QString& recipient, const QString& subject, const QString& body, const QString& server);

// The recipient list of an address field: trimmed, split at every single blank, each part trimmed;
// two blanks give an empty recipient, which is sent to like any other.
QStringList recipientList(const QString& addresses);

// One sendEmail per recipient of the address field. afterEach, when given, runs after every
// message.
void sendEmailToList(const QString& addresses, const QString& subject, const QString& body, const QString& server,
                     const std::function<void()>& afterEach = {});

} // namespace skedo
