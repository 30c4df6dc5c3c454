// sendEmail through the SMTP client against a real loopback server: what arrives, and every failure.
#include "SmtpTestServer.h"
#include "TestFolder.h"

#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "notify/ActivityLog.h"
#include "notify/Credentials.h"
#include "notify/Email.h"
#include "notify/Scramble.h"
#include "notify/SmtpOutbox.h"
#include "notify/SmtpTransport.h"

#include <QDateTime>
#include <QTimer>
#include <QtTest>

using namespace skedo;
using namespace skedo::test;
using namespace std::chrono_literals;

namespace {

const QString kFailurePane = QStringLiteral("*** EMAIL FAILURE *** Please see log file for details.");

QString failureLine(const QString& recipient)
{
    return QStringLiteral("- Your email message to ") + recipient +
           QStringLiteral(" was not sent. Please verify you are connected to the internet and that your email "
                          "server is properly configured.");
}

// The reason a log line gives after the failure line; empty when the line is no failure line.
QString reasonOf(const QString& line, const QString& recipient)
{
    const QString head = failureLine(recipient) + QStringLiteral(" Reason: ");
    const qsizetype at = line.indexOf(head);
    if (at < 0 || !line.endsWith(QLatin1Char('.')))
        return {};
    return line.mid(at + head.size()).chopped(1);
}

const QString kNoEncryption = QStringLiteral("the server offers no encryption (STARTTLS), and the e-mail settings do "
                                             "not allow sending the password without it");

// A credentials line as the program's writer scrambles it, whatever it holds.
QByteArray scrambleLine(const QByteArray& plain)
{
    return scrambleBytes(plain) + "\r\n";
}

QStringList logLines(const TestFolder& folder)
{
    QStringList lines = QString::fromUtf8(folder.read(QStringLiteral("sktab.log"))).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

} // namespace

class TestSmtp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateSettings(); }
    void init()
    {
        setSmtpTimeouts({});
        setSmtpCaFile(QString());
        settings::setValue(settings::kSmtpAllowPlainPassword, false);
        installSmtpTransport();
    }
    void cleanup() { setEmailTransport({}); }

    void deliversMessageAndEnvelope_data()
    {
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("starttls");
        QTest::addColumn<bool>("implicitTls");
        QTest::newRow("plain") << false << false << false;
        QTest::newRow("auth allowed without encryption") << true << false << false;
        QTest::newRow("starttls") << false << true << false;
        QTest::newRow("starttls auth") << true << true << false;
        QTest::newRow("implicit tls") << false << false << true;
        QTest::newRow("implicit tls auth") << true << false << true;
    }

    void deliversMessageAndEnvelope()
    {
        QFETCH(bool, auth);
        QFETCH(bool, starttls);
        QFETCH(bool, implicitTls);
        TestFolder folder;
        const QString password = QStringLiteral("s3cr\u00e9t-!-\u00ca\u00cd"); // UTF-8 bytes that toggle to CR/LF
        SmtpTestServer::Options options;
        options.auth = auth ? QStringLiteral("alice:") + password : QString();
        options.starttls = starttls;
        options.implicitTls = implicitTls;
        SmtpTestServer server(options);
        QVERIFY2(server.start(), qPrintable(server.error()));
        const bool encrypted = starttls || implicitTls;
        if (encrypted)
            setSmtpCaFile(server.certificatePath());
        if (auth && !encrypted)
            settings::setValue(settings::kSmtpAllowPlainPassword, true);
        if (auth) // stored with blanks around, which the send trims
            QVERIFY(writeCredentials(QStringLiteral("  alice "), QStringLiteral(" ") + password + QStringLiteral(" ")));

        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        sendEmail(QStringLiteral("someone@example.org"), kAutoEmailSubject,
                  QStringLiteral("Backup done.\nSecond line\n.a line with a leading dot"),
                  implicitTls ? QStringLiteral("smtps://") + server.server() : server.server());
        QVERIFY(sendsDone());

        QCOMPARE(paneText(), QString());
        QVERIFY(!folder.exists(QStringLiteral("sktab.log")));
        const QList<ReceivedMail> mails = server.received();
        QCOMPARE(mails.size(), 1);
        const ReceivedMail& m = mails.first();
        QCOMPARE(m.from, QStringLiteral("Skedo@127.0.0.1"));
        QCOMPARE(m.to, QStringList{QStringLiteral("someone@example.org")});
        QCOMPARE(m.tls, encrypted);
        QCOMPARE(m.login, auth ? QStringLiteral("alice") : QString());
        for (const auto& attempt : server.authAttempts())
            QCOMPARE(attempt.second, encrypted);
        QCOMPARE(m.header(QStringLiteral("From")), QStringLiteral("Skedo@127.0.0.1"));
        QCOMPARE(m.header(QStringLiteral("To")), QStringLiteral("someone@example.org"));
        QCOMPARE(m.subject, kAutoEmailSubject);
        QCOMPARE(m.header(QStringLiteral("MIME-Version")), QStringLiteral("1.0"));
        QCOMPARE(m.header(QStringLiteral("Content-Type")), QStringLiteral("text/plain; charset=UTF-8"));
        QVERIFY(m.header(QStringLiteral("Message-ID")).startsWith(QLatin1Char('<')));
        QVERIFY(m.header(QStringLiteral("Message-ID")).endsWith(QStringLiteral("@127.0.0.1>")));
        const QDateTime date = QDateTime::fromString(m.header(QStringLiteral("Date")), Qt::RFC2822Date);
        QVERIFY2(date.isValid() && date >= before && date <= QDateTime::currentDateTime().addSecs(2),
                 qPrintable(m.header(QStringLiteral("Date"))));
        QCOMPARE(m.body, QStringLiteral("Backup done.\r\nSecond line\r\n.a line with a leading dot\r\n"));
    }

    void nonAsciiSubjectAndBodyArriveIntact()
    {
        TestFolder folder;
        SmtpTestServer server({});
        QVERIFY2(server.start(), qPrintable(server.error()));
        const QString subject = QStringLiteral("Erinnerung: Gr\u00fc\u00dfe \u2713 ") + QString(60, QChar(0x00e9));
        sendEmail(QStringLiteral("b@example.org"), subject, QStringLiteral("Z\u00fcrich \U0001F600\n"),
                  server.server());
        QVERIFY(sendsDone());
        const QList<ReceivedMail> mails = server.received();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().subject, subject);
        QCOMPARE(mails.first().body, QStringLiteral("Z\u00fcrich \U0001F600\n"));
        for (const QByteArray& line : mails.first().raw.split('\n'))
            QVERIFY(line.size() <= 998);
    }

    void lineBreaksCannotAddHeadersOrRecipients()
    {
        TestFolder folder;
        SmtpTestServer server({});
        QVERIFY2(server.start(), qPrintable(server.error()));
        sendEmail(QStringLiteral("a@example.org\r\n"), QStringLiteral("Hi\r\nBcc: evil@example.org"),
                  QStringLiteral("body"), server.server());
        QVERIFY(sendsDone());
        const QList<ReceivedMail> mails = server.received();
        QCOMPARE(mails.size(), 1);
        QVERIFY(!mails.first().headerNames.contains(QStringLiteral("Bcc")));
        QVERIFY(mails.first().header(QStringLiteral("Bcc")).isEmpty());
        QCOMPARE(mails.first().subject, QStringLiteral("HiBcc: evil@example.org"));
        QCOMPARE(mails.first().to, QStringList{QStringLiteral("a@example.org")});
        QCOMPARE(mails.first().header(QStringLiteral("To")), QStringLiteral("a@example.org"));
    }

    void failureWritesLogThenPane_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("reason"); // empty: any, as the mail library words it
        QTest::newRow("connection refused") << "refused"
                                            << "x@example.org"
                                            << "";
        QTest::newRow("server never answers") << "silent"
                                              << "x@example.org"
                                              << "";
        QTest::newRow("wrong password") << "wrong password"
                                        << "x@example.org"
                                        << "";
        QTest::newRow("password, and no encryption offered") << "no starttls"
                                                             << "x@example.org" << kNoEncryption;
        QTest::newRow("empty recipient") << "plain"
                                         << ""
                                         << "no recipient";
        QTest::newRow("credentials line without separator") << "bad email.dat"
                                                            << "x@example.org"
                                                            << "email.dat cannot be read";
        QTest::newRow("empty credentials file") << "empty email.dat"
                                                << "x@example.org"
                                                << "email.dat cannot be read";
        QTest::newRow("no server configured") << "no server"
                                              << "x@example.org"
                                              << "no e-mail server is set";
        QTest::newRow("server text with a user part") << "user in server"
                                                      << "x@example.org"
                                                      << "the e-mail server name is not valid";
        QTest::newRow("untrusted certificate") << "untrusted"
                                               << "x@example.org"
                                               << "";
        QTest::newRow("untrusted certificate, implicit tls") << "untrusted implicit"
                                                             << "x@example.org"
                                                             << "";
    }

    void failureWritesLogThenPane()
    {
        QFETCH(QString, kind);
        QFETCH(QString, recipient);
        QFETCH(QString, reason);
        TestFolder folder;
        setSmtpTimeouts({2s, 3s});
        const QString secret = QStringLiteral("hunter2secret");
        SmtpTestServer::Options options;
        options.silent = kind == QLatin1String("silent");
        options.starttls = kind == QLatin1String("untrusted");
        options.implicitTls = kind == QLatin1String("untrusted implicit");
        if (kind == QLatin1String("wrong password") || kind == QLatin1String("no starttls"))
            options.auth = QStringLiteral("alice:right");
        SmtpTestServer server(options);
        QString serverText;
        if (kind == QLatin1String("refused")) {
            serverText = QStringLiteral("127.0.0.1:") + QString::number(refusedPort());
        } else {
            QVERIFY2(server.start(), qPrintable(server.error()));
            serverText = server.server();
        }
        if (kind == QLatin1String("wrong password")) {
            QVERIFY(writeCredentials(QStringLiteral("alice"), secret));
            settings::setValue(settings::kSmtpAllowPlainPassword, true);
        }
        if (kind == QLatin1String("no starttls"))
            QVERIFY(writeCredentials(QStringLiteral("alice"), QStringLiteral("right")));
        if (kind == QLatin1String("untrusted implicit"))
            serverText = QStringLiteral("smtps://") + serverText;
        if (kind == QLatin1String("bad email.dat"))
            folder.write(QStringLiteral("email.dat"), scrambleLine(QByteArray("alice") + secret.toUtf8()));
        if (kind == QLatin1String("empty email.dat"))
            folder.write(QStringLiteral("email.dat"), "\r\n");
        if (kind == QLatin1String("no server"))
            serverText = QString();
        if (kind == QLatin1String("user in server"))
            serverText = QStringLiteral("alice@") + serverText;

        // The pane line must come after the log line.
        bool logWrittenFirst = false;
        QObject::connect(&hooks(), &WindowHooks::showPaneText, [&](const QString&) {
            logWrittenFirst = logLines(folder).size() == 1 && !reasonOf(logLines(folder).first(), recipient).isEmpty();
        });
        QElapsedTimer timer;
        timer.start();
        sendEmail(recipient, kAutoEmailSubject, QStringLiteral("body"), serverText);
        QVERIFY(sendsDone());

        QVERIFY(logWrittenFirst);
        const QStringList log = logLines(folder);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(QLatin1Char(' ') + failureLine(recipient)), qPrintable(log.first()));
        const QString given = reasonOf(log.first(), recipient);
        QVERIFY2(!given.isEmpty() && (reason.isEmpty() || given == reason), qPrintable(log.first()));
        QVERIFY(paneText().endsWith(QLatin1Char(' ') + kFailurePane + QStringLiteral("\r\n")));
        QCOMPARE(paneText().count(QStringLiteral("\r\n")), 1);
        QVERIFY(!log.first().contains(secret) && !paneText().contains(secret));
        QVERIFY(!log.first().contains(QStringLiteral("alice")));
        QVERIFY(server.received().isEmpty());
        // Without encryption the password never went out at all.
        if (kind == QLatin1String("no starttls"))
            QVERIFY(server.authAttempts().isEmpty());
        QVERIFY2(timer.elapsed() < 25'000, "the shortened time-outs were not applied");
    }

    // A send holds nobody up: the call returns at once, the caller's thread runs no event pass
    // for it, and the outcomes come back queued, in the order the messages were sent.
    void sendReturnsAtOnceAndReportsInOrder()
    {
        TestFolder folder;
        setSmtpTimeouts({2s, 2s});
        SmtpTestServer silent({QString(), false, true});
        QVERIFY2(silent.start(), qPrintable(silent.error()));
        SmtpTestServer working({});
        QVERIFY2(working.start(), qPrintable(working.error()));
        QStringList outcomes;
        QObject listening; // the connection ends with the test
        QObject::connect(SmtpOutbox::instance(), &SmtpOutbox::finished, &listening,
                         [&](const QString& recipient, const QString& failure) {
                             outcomes << recipient +
                                             (failure.isEmpty() ? QStringLiteral(" sent") : QStringLiteral(" failed"));
                         });
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        QElapsedTimer call;
        call.start();
        sendEmail(QStringLiteral("first@example.org"), kAutoEmailSubject, QStringLiteral("body"), silent.server());
        sendEmail(QStringLiteral("second@example.org"), kAutoEmailSubject, QStringLiteral("body"), QString());
        sendEmail(QStringLiteral("third@example.org"), kAutoEmailSubject, QStringLiteral("body"), working.server());
        const qint64 returnedAfter = call.elapsed();
        QCOMPARE(ticks, 0); // no event ran inside the calls
        QVERIFY(!SmtpOutbox::instance()->idle());
        QVERIFY2(returnedAfter < 1000, qPrintable(QString::number(returnedAfter)));
        QVERIFY(paneText().isEmpty());
        QVERIFY(sendsDone());
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(outcomes,
                 (QStringList{"first@example.org failed", "second@example.org failed", "third@example.org sent"}));
        const QStringList log = logLines(folder);
        QCOMPARE(log.size(), 2);
        QVERIFY(!reasonOf(log.at(0), QStringLiteral("first@example.org")).isEmpty());
        QCOMPARE(reasonOf(log.at(1), QStringLiteral("second@example.org")), QStringLiteral("no e-mail server is set"));
        QCOMPARE(working.received().size(), 1);
    }

    // At the end of the program the outbox waits no longer than its bound: the message under way
    // (to a server that takes it and never confirms it) is cut short, the one behind it is given up, each gets its
    // failure line in the order sent, and the worker is free at once for what comes after.
    void drainGivesUpAtItsBound()
    {
        TestFolder folder;
        SmtpTestServer stalling({QString(), false, false, true});
        QVERIFY2(stalling.start(), qPrintable(stalling.error()));
        SmtpTestServer working({});
        QVERIFY2(working.start(), qPrintable(working.error()));
        SmtpOutbox* outbox = SmtpOutbox::instance();
        bool drained = false;
        outbox->drain(0ms, [&] { drained = true; });
        QVERIFY(drained); // nothing on its way: at once

        // The transfers keep their own 30 s limit: only the drain's bound can end them sooner.
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        const QStringList cut{QStringLiteral("first@example.org"), QStringLiteral("second@example.org")};
        for (const QString& recipient : cut)
            sendEmail(recipient, kAutoEmailSubject, QStringLiteral("body"), stalling.server());
        QElapsedTimer timer;
        timer.start();
        drained = false;
        outbox->drain(300ms, [&] { drained = true; });
        QVERIFY(!drained);
        QVERIFY(QTest::qWaitFor([&] { return drained; }, 60'000));
        QVERIFY2(timer.elapsed() >= 300 * 95 / 100, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(outbox->idle());
        QStringList log = logLines(folder);
        QCOMPARE(log.size(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(reasonOf(log.at(i), cut.at(i)), SmtpOutbox::abandonedReason());

        sendEmail(QStringLiteral("third@example.org"), kAutoEmailSubject, QStringLiteral("body"), working.server());
        QVERIFY(sendsDone());
        QCOMPARE(working.received().size(), 1);
        // Had the cut transfer kept the worker, the third message would wait out its 30 s.
        QVERIFY2(sinceFirst.elapsed() < SmtpTimeouts{}.total.count(),
                 qPrintable(QString::number(sinceFirst.elapsed())));
        QCOMPARE(logLines(folder), log); // the cut transfer's late result wrote nothing
    }

    // A server that takes the message and never confirms it holds the send for the whole bound
    // only: the closing QUIT gets no second wait of its own.
    void unconfirmedMessageHeldOnlyForTheBound()
    {
        TestFolder folder;
        setSmtpTimeouts({2s, 3s});
        SmtpTestServer::Options options;
        options.stallData = true;
        SmtpTestServer server(options);
        QVERIFY2(server.start(), qPrintable(server.error()));
        QElapsedTimer timer;
        timer.start();
        sendEmail(QStringLiteral("x@example.org"), kAutoEmailSubject, QStringLiteral("body"), server.server());
        QVERIFY(sendsDone());
        const qint64 elapsed = timer.elapsed();
        QVERIFY(paneText().contains(kFailurePane));
        QVERIFY(!reasonOf(logLines(folder).value(0), QStringLiteral("x@example.org")).isEmpty());
        // The whole bound (3 s), and less than twice it: a QUIT that waited again would wait out
        // the bound a second time, so everything short of that is a loaded machine's slowness.
        QVERIFY2(elapsed >= 2'900 && elapsed < 2 * 3'000, qPrintable(QString::number(elapsed)));
    }

    void eachRecipientOfAListGetsOneMessage()
    {
        TestFolder folder;
        SmtpTestServer server({});
        QVERIFY2(server.start(), qPrintable(server.error()));
        int between = 0;
        sendEmailToList(QStringLiteral(" a@example.org  b@example.org "), kAutoEmailSubject, QStringLiteral("done"),
                        server.server(), [&] { ++between; });
        QVERIFY(sendsDone());
        QCOMPARE(between, 3);
        const QList<ReceivedMail> mails = server.received();
        QCOMPARE(mails.size(), 2);
        QCOMPARE(mails[0].to, QStringList{QStringLiteral("a@example.org")});
        QCOMPARE(mails[1].to, QStringList{QStringLiteral("b@example.org")});
        // The empty recipient between the two blanks fails alone, logged with an empty address.
        const QStringList log = logLines(folder);
        QCOMPARE(log.size(), 1);
        QCOMPARE(reasonOf(log.first(), QString()), QStringLiteral("no recipient"));
    }

    void serverTextForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("implicitTls");
        QTest::newRow("host") << "mail.example.org"
                              << "mail.example.org" << 25 << false;
        QTest::newRow("host and port") << " mail.example.org:587 "
                                       << "mail.example.org" << 587 << false;
        QTest::newRow("v6 literal") << "[::1]:2525"
                                    << "[::1]" << 2525 << false;
        QTest::newRow("smtps") << "smtps://mail.example.org"
                               << "mail.example.org" << 465 << true;
        QTest::newRow("smtps with a port") << "SMTPS://[::1]:2465"
                                           << "[::1]" << 2465 << true;
        QTest::newRow("port 465") << "mail.example.org:465"
                                  << "mail.example.org" << 465 << true;
        QTest::newRow("empty") << ""
                               << "" << 0 << false;
        QTest::newRow("path") << "mail.example.org/x"
                              << "" << 0 << false;
        QTest::newRow("user") << "me@mail.example.org"
                              << "" << 0 << false;
        QTest::newRow("other scheme") << "smtp://mail.example.org"
                                      << "" << 0 << false;
        QTest::newRow("smtps with a user") << "smtps://me@mail.example.org"
                                           << "" << 0 << false;
        QTest::newRow("port zero") << "mail.example.org:0"
                                   << "" << 0 << false;
        QTest::newRow("port too big") << "mail.example.org:65536"
                                      << "" << 0 << false;
        QTest::newRow("blank inside") << "mail example.org"
                                      << "" << 0 << false;
    }

    void serverTextForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        const std::optional<SmtpServer> parsed = parseSmtpServer(text);
        QCOMPARE(parsed.has_value(), !host.isEmpty());
        if (parsed) {
            QFETCH(bool, implicitTls);
            QCOMPARE(parsed->host, host);
            QCOMPARE(parsed->port, port);
            QCOMPARE(parsed->implicitTls, implicitTls);
        }
    }
};

QTEST_MAIN(TestSmtp)
#include "test_smtp.moc"
