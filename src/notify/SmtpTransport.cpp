// SMTP through libcurl: one connection and one message per sendEmail, STARTTLS whenever offered
// and required before a password, or TLS from the start (smtps).
#include "notify/SmtpTransport.h"

#include "core/Blanks.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "notify/ActivityLog.h"
#include "notify/Credentials.h"
#include "notify/Email.h"
#include "notify/SmtpOutbox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/socket.h>

namespace skedo {
namespace {

struct SmtpConfig {
    std::mutex lock;
    SmtpTimeouts timeouts;
    QByteArray caFile;
};

SmtpConfig& config()
{
    static SmtpConfig instance;
    return instance;
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Everything the worker thread needs, copied so that it shares nothing with the caller.
struct SmtpJob {
    QByteArray url;
    QByteArray mailFrom;
    QByteArray mailTo;
    bool authenticate = false;
    bool requireTls = false;
    QByteArray userId;
    QByteArray password;
    QByteArray message;
    QByteArray caFile;
    SmtpTimeouts timeouts;
};

struct Upload {
    const QByteArray* data;
    qsizetype offset = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* upload = static_cast<Upload*>(userdata);
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype left = upload->data->size() - upload->offset;
    const qsizetype n = std::min(room, left);
    std::memcpy(buffer, upload->data->constData() + upload->offset, static_cast<size_t>(n));
    upload->offset += n;
    return static_cast<size_t>(n);
}

long wholeSeconds(std::chrono::milliseconds ms)
{
    return std::max(1L, static_cast<long>((ms.count() + 999) / 1000));
}

// The sockets of one transfer, so that its closing QUIT can be cut short once the time is spent.
struct OpenSockets {
    std::vector<curl_socket_t> fds;
};

curl_socket_t openSocket(void* userdata, curlsocktype, curl_sockaddr* address)
{
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd != CURL_SOCKET_BAD)
        static_cast<OpenSockets*>(userdata)->fds.push_back(fd);
    return fd;
}

// curl_easy_cleanup says QUIT and waits for its answer with the server response time-out, outside
// the transfer's own time-out. Within the time still left it may; otherwise the connection is shut
// down first, so that QUIT fails at once instead of waiting on a server that confirms nothing.
void boundClosingQuit(CURL* curl, const OpenSockets& sockets, bool sent, std::chrono::milliseconds left)
{
    if (sent && left >= std::chrono::seconds(1)) {
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(left).count()));
        return;
    }
    for (const curl_socket_t fd : sockets.fds)
        ::shutdown(fd, SHUT_RDWR);
}

// Asked by libcurl while the transfer runs: a nonzero answer ends it (the program is ending).
int stopWhenCancelled(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(userdata)->load() ? 1 : 0;
}

// What came of one transfer: empty when the message went out, else why not (never the password).
QString runJob(const SmtpJob& job, const std::atomic<bool>& cancelled)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return QStringLiteral("the mail library could not start");
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const auto started = std::chrono::steady_clock::now();
    OpenSockets sockets;
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &sockets);
    Upload upload{&job.message};
    curl_slist* recipients = curl_slist_append(nullptr, job.mailTo.constData());
    curl_easy_setopt(curl, CURLOPT_URL, job.url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelled));
    // With a password to send, a server that offers no STARTTLS (or a man in the middle who
    // removed it from its answer) ends the session before AUTH.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(job.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!job.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, job.caFile.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.timeouts.connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.timeouts.total.count()));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSeconds(job.timeouts.total));
    if (job.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, job.userId.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, job.password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, job.mailFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(job.message.size()));
    const CURLcode result = curl_easy_perform(curl);
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    boundClosingQuit(curl, sockets, result == CURLE_OK, job.timeouts.total - spent);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result == CURLE_OK)
        return {};
    if (result == CURLE_USE_SSL_FAILED)
        return QStringLiteral("the server offers no encryption (STARTTLS), and the e-mail settings do not allow "
                              "sending the password without it");
    const QString detail = QString::fromLocal8Bit(errorText).trimmed();
    return detail.isEmpty() ? QString::fromLatin1(curl_easy_strerror(result)) : detail;
}

// The text without CR and LF, so that no field can start a header of its own.
QString withoutLineBreaks(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

void reportFailure(const QString& recipient, const QString& reason)
{
    writeLog(QStringLiteral("- Your email message to ") + withoutLineBreaks(recipient) +
             QStringLiteral(" was not sent. Please verify you are connected to the internet and that your "
                            "email server is properly configured.") +
             QStringLiteral(" Reason: ") + withoutLineBreaks(reason) + QLatin1Char('.'));
    showMessage(QStringLiteral("*** EMAIL FAILURE *** Please see log file for details."));
}

void reportOutcome(const QString& recipient, const QString& failure)
{
    if (!failure.isEmpty())
        reportFailure(recipient, failure);
}

// Hands a transfer to the outbox, whose worker sends one message after the other while the
// caller goes on; the outcome is reported on this thread when it comes back. Off the
// application's thread (or without an application) the transfer runs here and now.
void dispatch(const QString& recipient, SmtpOutbox::Transfer transfer)
{
    QCoreApplication* app = QCoreApplication::instance();
    SmtpOutbox* outbox = app && QThread::currentThread() == app->thread() ? SmtpOutbox::instance() : nullptr;
    if (!outbox) {
        const std::atomic<bool> notCancelled{false};
        reportOutcome(recipient, transfer(notCancelled));
        return;
    }
    static QPointer<SmtpOutbox> connected;
    if (connected != outbox) {
        QObject::connect(outbox, &SmtpOutbox::finished, outbox, &reportOutcome);
        connected = outbox;
    }
    outbox->post(recipient, std::move(transfer));
}

// A failure known before any connection, reported in its turn behind the messages before it.
void sendFailed(const QString& recipient, const QString& reason)
{
    dispatch(recipient, [reason](const std::atomic<bool>&) { return reason; });
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// RFC 2047 encoded words of at most 45 bytes of UTF-8 each, never splitting a character.
QByteArray encodedWords(const QString& text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (char32_t cp : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&cp, 1).toUtf8();
        if (chunk.size() + bytes.size() > 45) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words.append(chunk);
    QByteArray out;
    for (const QByteArray& word : words) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return out;
}

QByteArray crlfLines(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out = normal.toUtf8();
    out.replace("\n", "\r\n");
    return out;
}

bool hasLongLine(const QByteArray& crlfText)
{
    for (const QByteArray& line : crlfText.split('\n')) {
        if (line.size() > 990)
            return true;
    }
    return false;
}

// The message as it goes on the wire: headers, blank line, body, every line ended by CR LF.
QByteArray composeMessage(const QString& from, const QString& to, const QString& subject, const QString& body,
                          const QDateTime& date, const QString& messageIdHost)
{
    const QString cleanSubject = withoutLineBreaks(subject);
    const QByteArray subjectBytes = cleanSubject.toUtf8();
    const QByteArray text = crlfLines(body);
    const bool plainBody = isAscii(text) && !hasLongLine(text);

    QByteArray m;
    m += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
         withoutLineBreaks(messageIdHost).toUtf8() + ">\r\n";
    m += "From: " + withoutLineBreaks(from).toUtf8() + "\r\n";
    m += "To: " + withoutLineBreaks(to).toUtf8() + "\r\n";
    if (isAscii(subjectBytes) && subjectBytes.size() <= 900)
        m += "Subject: " + subjectBytes + "\r\n";
    else
        m += "Subject: " + encodedWords(cleanSubject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    if (plainBody) {
        m += "Content-Transfer-Encoding: 7bit\r\n\r\n";
        m += text;
    } else {
        m += "Content-Transfer-Encoding: base64\r\n\r\n";
        const QByteArray encoded = body.toUtf8().toBase64();
        for (qsizetype i = 0; i < encoded.size(); i += 76)
            m += encoded.mid(i, 76) + "\r\n";
    }
    if (!m.endsWith("\r\n"))
        m += "\r\n";
    return m;
}

} // namespace

void setSmtpTimeouts(const SmtpTimeouts& timeouts)
{
    std::lock_guard guard(config().lock);
    config().timeouts = timeouts;
}

void setSmtpCaFile(const QString& path)
{
    std::lock_guard guard(config().lock);
    config().caFile = QFile::encodeName(path);
}

std::optional<SmtpServer> parseSmtpServer(const QString& server)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9_](?:[A-Za-z0-9_.-]{0,251}[A-Za-z0-9_])?)(?::([0-9]{1,5}))?$)"));
    static const QString smtps = QStringLiteral("smtps://");
    QString text = server.trimmed();
    const bool implicitScheme = text.startsWith(smtps, Qt::CaseInsensitive);
    if (implicitScheme)
        text = text.mid(smtps.size());
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    SmtpServer parsed;
    parsed.host = match.captured(1);
    parsed.port = implicitScheme ? 465 : 25;
    if (match.hasCaptured(2)) {
        parsed.port = match.captured(2).toInt();
        if (parsed.port < 1 || parsed.port > 65535)
            return std::nullopt;
    }
    parsed.implicitTls = implicitScheme || parsed.port == 465;
    return parsed;
}

void sendEmailBySmtp(const QString& recipientText, const QString& subject, const QString& body, const QString& server)
{
    // The message goes out after the call returns; a caller's reference into the task table may change.
    const QString recipient = recipientText;
    SmtpJob job;
    if (credentialsFileExists()) {
        const std::optional<EmailCredentials> credentials = readCredentials();
        if (!credentials) {
            sendFailed(recipient, QStringLiteral("email.dat cannot be read"));
            return;
        }
        job.authenticate = true;
        job.userId = trimBlanks(credentials->userId).toUtf8();
        job.password = trimBlanks(credentials->password).toUtf8();
    }
    const std::optional<SmtpServer> parsed = parseSmtpServer(server);
    const QString to = withoutLineBreaks(recipient);
    if (!parsed) {
        sendFailed(recipient, server.trimmed().isEmpty() ? QStringLiteral("no e-mail server is set")
                                                         : QStringLiteral("the e-mail server name is not valid"));
        return;
    }
    // A message to nobody cannot be delivered; some servers would still accept "RCPT TO:<>".
    if (to.trimmed().isEmpty()) {
        sendFailed(recipient, QStringLiteral("no recipient"));
        return;
    }
    const QString from = QStringLiteral("Skedo@") + parsed->host;
    job.url =
        (parsed->implicitTls ? "smtps://" : "smtp://") + parsed->host.toUtf8() + ":" + QByteArray::number(parsed->port);
    job.requireTls = job.authenticate && !settings::value(settings::kSmtpAllowPlainPassword, false).toBool();
    job.mailFrom = "<" + from.toUtf8() + ">";
    job.mailTo = "<" + to.trimmed().toUtf8() + ">"; // an envelope address holds no blanks
    job.message = composeMessage(from, to, subject, body, now(), parsed->host);
    {
        std::lock_guard guard(config().lock);
        job.timeouts = config().timeouts;
        job.caFile = config().caFile;
    }
    initCurlOnce();
    dispatch(recipient, [job](const std::atomic<bool>& cancelled) { return runJob(job, cancelled); });
}

void whenEmailsHandled(std::function<void()> then)
{
    SmtpOutbox* outbox = SmtpOutbox::instance();
    if (outbox)
        outbox->whenHandled(std::move(then));
    else
        then();
}

void finishEmailsBeforeExit(std::function<void()> then)
{
    SmtpOutbox* outbox = SmtpOutbox::instance();
    if (!outbox) {
        then();
        return;
    }
    std::chrono::milliseconds bound;
    {
        std::lock_guard guard(config().lock);
        bound = config().timeouts.total;
    }
    outbox->drain(bound, std::move(then));
}

void giveUpEmails()
{
    if (SmtpOutbox* outbox = SmtpOutbox::instance())
        outbox->abandon();
}

void installSmtpTransport()
{
    initCurlOnce();
    setEmailTransport(&sendEmailBySmtp);
}

} // namespace skedo
