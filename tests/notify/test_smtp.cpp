// sendEmail through the SMTP client against a real loopback server: what arrives, and every failure.
#include "SmtpTestServer.h"
#include "TestFolder.h"

#include "core/WindowHooks.h"
#include "notify/ActivityLog.h"
#include "notify/Credentials.h"
#include "notify/Email.h"
#include "notify/Scramble.h"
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
    void init()
    {
        setSmtpTimeouts({});
        setSmtpCaFile(QString());
        installSmtpTransport();
    }
    void cleanup() { setEmailTransport({}); }

    void deliversMessageAndEnvelope_data()
    {
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("starttls");
        QTest::newRow("plain") << false << false;
        QTest::newRow("auth") << true << false;
        QTest::newRow("starttls") << false << true;
        QTest::newRow("starttls auth") << true << true;
    }

    void deliversMessageAndEnvelope()
    {
        QFETCH(bool, auth);
        QFETCH(bool, starttls);
        TestFolder folder;
        const QString password = QStringLiteral("s3cr\u00e9t-!-\u00ca\u00cd"); // UTF-8 bytes that toggle to CR/LF
        SmtpTestServer server({auth ? QStringLiteral("alice:") + password : QString(), starttls, false});
        QVERIFY2(server.start(), qPrintable(server.error()));
        if (starttls)
            setSmtpCaFile(server.certificatePath());
        if (auth) // stored with blanks around, which the send trims
            QVERIFY(writeCredentials(QStringLiteral("  alice "), QStringLiteral(" ") + password + QStringLiteral(" ")));

        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        sendEmail(QStringLiteral("someone@example.org"), kAutoEmailSubject,
                  QStringLiteral("Backup done.\nSecond line\n.a line with a leading dot"), server.server());

        QCOMPARE(paneText(), QString());
        QVERIFY(!folder.exists(QStringLiteral("sktab.log")));
        const QList<ReceivedMail> mails = server.received();
        QCOMPARE(mails.size(), 1);
        const ReceivedMail& m = mails.first();
        QCOMPARE(m.from, QStringLiteral("Skedo@127.0.0.1"));
        QCOMPARE(m.to, QStringList{QStringLiteral("someone@example.org")});
        QCOMPARE(m.tls, starttls);
        QCOMPARE(m.login, auth ? QStringLiteral("alice") : QString());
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
        QTest::newRow("connection refused") << "refused"
                                            << "x@example.org";
        QTest::newRow("server never answers") << "silent"
                                              << "x@example.org";
        QTest::newRow("wrong password") << "wrong password"
                                        << "x@example.org";
        QTest::newRow("empty recipient") << "plain"
                                         << "";
        QTest::newRow("credentials line without separator") << "bad email.dat"
                                                            << "x@example.org";
        QTest::newRow("empty credentials file") << "empty email.dat"
                                                << "x@example.org";
        QTest::newRow("no server configured") << "no server"
                                              << "x@example.org";
        QTest::newRow("server text with a user part") << "user in server"
                                                      << "x@example.org";
        QTest::newRow("untrusted certificate") << "untrusted"
                                               << "x@example.org";
    }

    void failureWritesLogThenPane()
    {
        QFETCH(QString, kind);
        QFETCH(QString, recipient);
        TestFolder folder;
        setSmtpTimeouts({2s, 3s});
        const QString secret = QStringLiteral("hunter2secret");
        SmtpTestServer::Options options;
        options.silent = kind == QLatin1String("silent");
        options.starttls = kind == QLatin1String("untrusted");
        if (kind == QLatin1String("wrong password"))
            options.auth = QStringLiteral("alice:right");
        SmtpTestServer server(options);
        QString serverText;
        if (kind == QLatin1String("refused")) {
            serverText = QStringLiteral("127.0.0.1:") + QString::number(refusedPort());
        } else {
            QVERIFY2(server.start(), qPrintable(server.error()));
            serverText = server.server();
        }
        if (kind == QLatin1String("wrong password"))
            QVERIFY(writeCredentials(QStringLiteral("alice"), secret));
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
        hooks().showPaneText = [&](const QString&) {
            logWrittenFirst = logLines(folder).size() == 1 && logLines(folder).first().endsWith(failureLine(recipient));
        };
        QElapsedTimer timer;
        timer.start();
        sendEmail(recipient, kAutoEmailSubject, QStringLiteral("body"), serverText);

        QVERIFY(logWrittenFirst);
        const QStringList log = logLines(folder);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().endsWith(QLatin1Char(' ') + failureLine(recipient)), qPrintable(log.first()));
        QVERIFY(paneText().endsWith(QLatin1Char(' ') + kFailurePane + QStringLiteral("\r\n")));
        QCOMPARE(paneText().count(QStringLiteral("\r\n")), 1);
        QVERIFY(!log.first().contains(secret) && !paneText().contains(secret));
        QVERIFY(!log.first().contains(QStringLiteral("alice")));
        QVERIFY(server.received().isEmpty());
        QVERIFY2(timer.elapsed() < 25'000, "the shortened time-outs were not applied");
    }

    // While a send waits, the caller's thread keeps handling its events (the window keeps painting).
    void eventsRunWhileSendWaits()
    {
        TestFolder folder;
        setSmtpTimeouts({2s, 2s});
        SmtpTestServer server({QString(), false, true});
        QVERIFY2(server.start(), qPrintable(server.error()));
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        sendEmail(QStringLiteral("x@example.org"), kAutoEmailSubject, QStringLiteral("body"), server.server());
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(paneText().contains(kFailurePane));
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
        const qint64 elapsed = timer.elapsed();
        QVERIFY(paneText().contains(kFailurePane));
        QVERIFY(logLines(folder).value(0).endsWith(failureLine(QStringLiteral("x@example.org"))));
        // Twice the bound (6 s) when QUIT waits again; the margin is for a loaded machine.
        QVERIFY2(elapsed >= 2'900 && elapsed < 4'800, qPrintable(QString::number(elapsed)));
    }

    void eachRecipientOfAListGetsOneMessage()
    {
        TestFolder folder;
        SmtpTestServer server({});
        QVERIFY2(server.start(), qPrintable(server.error()));
        int between = 0;
        sendEmailToList(QStringLiteral(" a@example.org  b@example.org "), kAutoEmailSubject, QStringLiteral("done"),
                        server.server(), [&] { ++between; });
        QCOMPARE(between, 3);
        const QList<ReceivedMail> mails = server.received();
        QCOMPARE(mails.size(), 2);
        QCOMPARE(mails[0].to, QStringList{QStringLiteral("a@example.org")});
        QCOMPARE(mails[1].to, QStringList{QStringLiteral("b@example.org")});
        // The empty recipient between the two blanks fails alone, logged with an empty address.
        const QStringList log = logLines(folder);
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().endsWith(QLatin1Char(' ') + failureLine(QString())));
    }

    void serverTextForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host") << "mail.example.org"
                              << "mail.example.org" << 25;
        QTest::newRow("host and port") << " mail.example.org:587 "
                                       << "mail.example.org" << 587;
        QTest::newRow("v6 literal") << "[::1]:2525"
                                    << "[::1]" << 2525;
        QTest::newRow("empty") << ""
                               << "" << 0;
        QTest::newRow("path") << "mail.example.org/x"
                              << "" << 0;
        QTest::newRow("user") << "me@mail.example.org"
                              << "" << 0;
        QTest::newRow("scheme") << "smtps://mail.example.org"
                                << "" << 0;
        QTest::newRow("port zero") << "mail.example.org:0"
                                   << "" << 0;
        QTest::newRow("port too big") << "mail.example.org:65536"
                                      << "" << 0;
        QTest::newRow("blank inside") << "mail example.org"
                                      << "" << 0;
    }

    void serverTextForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        const std::optional<SmtpServer> parsed = parseSmtpServer(text);
        QCOMPARE(parsed.has_value(), !host.isEmpty());
        if (parsed) {
            QCOMPARE(parsed->host, host);
            QCOMPARE(parsed->port, port);
        }
    }
};

QTEST_MAIN(TestSmtp)
#include "test_smtp.moc"
