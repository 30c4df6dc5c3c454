// scrambleText and the credentials file email.dat.
#include "TestFolder.h"

#include "notify/Credentials.h"
#include "notify/Scramble.h"

#include <QFile>
#include <QSet>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

bool isToggledDigit(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code >= 177 && code <= 185;
}

} // namespace

class TestCredentials : public QObject {
    Q_OBJECT

private slots:
    void scramblingAbcGivesSixBytes()
    {
        const QByteArray s = scrambleText("abc");
        QCOMPARE(s.size(), 6);
        QVERIFY(isToggledDigit(s[0]) && isToggledDigit(s[1]) && isToggledDigit(s[5]));
        QCOMPARE(static_cast<unsigned char>(s[2]), 225);
        QCOMPARE(static_cast<unsigned char>(s[3]), 226);
        QCOMPARE(static_cast<unsigned char>(s[4]), 227);
        QCOMPARE(scrambleText(s), QByteArray("abc"));
    }

    void roundTrips_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("credentials line") << QByteArray("alice-!-secret");
        QTest::newRow("blanks kept") << QByteArray("  alice -!- pass word ");
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("all low codes") << QByteArray("\x01~\x7f", 3);
    }

    void roundTrips()
    {
        QFETCH(QByteArray, plain);
        const QByteArray s = scrambleText(plain);
        QCOMPARE(s.size(), plain.size() + 3);
        QVERIFY(isToggledDigit(s[0]));
        QCOMPARE(scrambleText(s), plain);
        QCOMPARE(unscrambleBytes(scrambleBytes(plain)), plain);
    }

    void aTextStartingAtCode128OrMoreIsUnscrambled()
    {
        // Two toggled digits, the toggled text "Hi", a toggled digit.
        const QByteArray scrambled("\xb1\xb2\xc8\xe9\xb3");
        QCOMPARE(scrambleText(scrambled), QByteArray("Hi"));
    }

    void eachScrambleDrawsNewDigits()
    {
        QSet<QByteArray> seen;
        for (int i = 0; i < 30; ++i)
            seen.insert(scrambleText("abc"));
        QVERIFY(seen.size() > 1);
    }

    void credentialsFileRoundTrip_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << "alice"
                               << "secret";
        QTest::newRow("separator inside the password") << "alice"
                                                       << "a-!-b";
        // Bytes that toggle to CR and LF (U+00CA is C3 8A, U+00CD is C3 8D), and an ID that begins
        // with a byte of 128 or more.
        QTest::newRow("utf-8") << QStringLiteral("\u00c9mile") << QStringLiteral("p\u00ca\u00cd\ud55c");
        QTest::newRow("blanks untrimmed") << " bob "
                                          << " pw ";
    }

    void credentialsFileRoundTrip()
    {
        QFETCH(QString, userId);
        QFETCH(QString, password);
        TestFolder folder;
        QVERIFY(!readCredentials());
        QVERIFY(writeCredentials(userId, password));
        const QByteArray content = folder.read(QStringLiteral("email.dat"));
        QVERIFY(content.endsWith("\r\n"));
        QVERIFY(!content.contains(userId.toUtf8()));
        QVERIFY(!content.contains(password.toUtf8()));
        const std::optional<EmailCredentials> read = readCredentials();
        QVERIFY(read);
        QCOMPARE(read->userId, userId);
        QCOMPARE(read->password, password);
    }

    void credentialsFileIsOwnerOnly()
    {
        TestFolder folder;
        folder.write(QStringLiteral("email.dat"), "old\r\n");
        QVERIFY(QFile::setPermissions(folder.file(QStringLiteral("email.dat")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
        QVERIFY(writeCredentials(QStringLiteral("a"), QStringLiteral("b")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder.file(QStringLiteral("email.dat"))).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600U);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("email.dat")});
    }

    void unusableFilesReadAsNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only a line end") << QByteArray("\r\n");
        QTest::newRow("no separator") << scrambleBytes("alicesecret") + "\r\n";
        QTest::newRow("too short") << QByteArray("\xb1\xb2\r\n");
    }

    void unusableFilesReadAsNothing()
    {
        QFETCH(QByteArray, content);
        TestFolder folder;
        folder.write(QStringLiteral("email.dat"), content);
        QVERIFY(credentialsFileExists());
        QVERIFY(!readCredentials());
    }

    void lineEndedByLfAloneIsRead()
    {
        TestFolder folder;
        folder.write(QStringLiteral("email.dat"), scrambleBytes("u-!-p") + "\n");
        QCOMPARE(readCredentials()->password, QStringLiteral("p"));
        QVERIFY(removeCredentials());
        QVERIFY(!credentialsFileExists());
        QVERIFY(removeCredentials());
    }

    // A pipe or a link at email.dat is refused at once, with a line naming it.
    void notRegularFilesAreRefused_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("named pipe") << true;
        QTest::newRow("link to /dev/zero") << false;
    }
    void notRegularFilesAreRefused()
    {
        QFETCH(bool, pipe);
        TestFolder folder;
        const QByteArray path = QFile::encodeName(credentialsFilePath());
        QCOMPARE(pipe ? ::mkfifo(path.constData(), 0600) : ::symlink("/dev/zero", path.constData()), 0);
        QVERIFY(!readCredentials());
        const QByteArray what = pipe ? "a named pipe" : "a symbolic link";
        QVERIFY(folder.read(QStringLiteral("sktab.log"))
                    .contains("- email.dat is " + what +
                              ", not a regular file; the e-mail user and password are not "
                              "read from it."));
    }

    // Credentials an older single-byte program wrote keep their letters; the file becomes UTF-8.
    void windows1252FileIsReadAndSavedAsUtf8()
    {
        TestFolder folder;
        const QByteArray original = scrambleBytes("jos\xE9-!-se\xF1or") + "\r\n";
        folder.write(QStringLiteral("email.dat"), original);
        const std::optional<EmailCredentials> read = readCredentials();
        QVERIFY(read);
        QCOMPARE(read->userId, QString::fromUtf8("josé"));
        QCOMPARE(read->password, QString::fromUtf8("señor"));
        const QStringList kept = QDir(folder.path()).entryList({QStringLiteral("email.dat.windows-1252-*")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(folder.read(kept.first()), original);
        QCOMPARE(unscrambleBytes(folder.read(QStringLiteral("email.dat")).chopped(2)),
                 QString::fromUtf8("josé-!-señor").toUtf8());
        QVERIFY(folder.read(QStringLiteral("sktab.log"))
                    .contains("- email.dat is not UTF-8 text; it was read as Windows-1252, kept as "));
    }
};

QTEST_MAIN(TestCredentials)
#include "test_credentials.moc"
