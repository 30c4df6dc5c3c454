// The SMTP client behind the e-mail seam: libcurl, on a worker thread of its own.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace skedo {

struct SmtpTimeouts {
    std::chrono::milliseconds connect{10'000};
    std::chrono::milliseconds total{30'000};
};

// Tests shorten these; the program keeps the defaults.
void setSmtpTimeouts(const SmtpTimeouts& timeouts);

// A CA file trusted for TLS in place of the system's bundle (tests trust their own certificate).
void setSmtpCaFile(const QString& path);

// Makes the SMTP client the transport of sendEmail. The program calls this once at start.
void installSmtpTransport();

// The transport itself: credentials from email.dat and the message now, the send on the outbox's
// worker after the call returns (SmtpOutbox::finished tells when it is done), one message after
// the other. The password goes only over TLS (STARTTLS or implicit) unless the e-mail settings
// allow it without. Every failure writes the failure line, with its reason, to the log, then the
// failure notice to the pane, in the order the messages were sent.
void sendEmailBySmtp(const QString& recipient, const QString& subject, const QString& body, const QString& server);

// Runs then once every message handed to the transport so far has its outcome reported (a
// failure's line is in the log by then): at once when none is on its way, else from a later pass
// of the event loop. Nothing waits meanwhile.
void whenEmailsHandled(std::function<void()> then);

// For the end of the program: then runs once the messages on their way have their outcomes, or
// once one send's time limit has passed. At that bound the send under way is cut short, and every
// message not sent gets its failure line (the program ended before it could be sent) first.
void finishEmailsBeforeExit(std::function<void()> then);
// The same bound reached at once: the failure lines of the messages not done are written now.
void giveUpEmails();

struct SmtpServer {
    QString host; // as written, IPv6 literals with their brackets
    int port = 25;
    bool implicitTls = false; // TLS from the first byte (smtps), not STARTTLS
};

// "host" or "host:port" ("[v6]" or "[v6]:port"), optionally after "smtps://" (implicit TLS, port
// 465 unless given; port 465 alone means it too); std::nullopt for anything else, so that no
// server text can add user names, paths or options to the transfer.
std::optional<SmtpServer> parseSmtpServer(const QString& server);

} // namespace skedo
