// frmEmailSettings under the offscreen platform: loading, validation, saving, Cancel and the reset.
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/Settings.h"
#include "notify/Credentials.h"
#include "notify/Email.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"
#include "ui/frmEmailSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

#include <sys/stat.h>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kResetText =
    QStringLiteral("Error occurred while trying to process the email.dat file. Your email settings have been reset.");

// Row 0 field 7 as saved in sktab.dat.
QString savedServer(const TestFolder& folder)
{
    const QByteArray content = folder.read(QStringLiteral("sktab.dat"));
    const QString first = QString::fromUtf8(content.left(content.indexOf('\n'))).trimmed();
    return first.split(kFieldSeparator).value(SettingsField::mailServer);
}

struct Fixture {
    TestFolder folder;
    ScriptedPrompt prompt;
    Fixture(const QString& server = QString())
    {
        writeDefaultTaskFile();
        taskTable().clear();
        loadTaskFile();
        taskTable().at(0, SettingsField::mailServer) = server;
        taskTable().smtpServer = server;
        if (!server.isEmpty())
            saveTaskFile();
    }
};

template <typename T> T* child(QWidget& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

class TestEmailSettings : public QObject {
    Q_OBJECT

    struct Controls {
        QLineEdit* server;
        QCheckBox* authenticate;
        QLineEdit* userId;
        QLineEdit* password;
        QPushButton* ok;
        QPushButton* cancel;
    };

    static Controls controls(frmEmailSettings& d)
    {
        return {child<QLineEdit>(d, "txtEmailServer"), child<QCheckBox>(d, "chkAuthenticate"),
                child<QLineEdit>(d, "txtUserId"),      child<QLineEdit>(d, "txtEmailPass"),
                child<QPushButton>(d, "OKButton"),     child<QPushButton>(d, "CancelButton")};
    }

    static void showActive(QDialog& d)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }

private slots:
    void initTestCase() { isolateSettings(); }

    void controlsAndTabOrder()
    {
        Fixture f;
        frmEmailSettings d;
        const Controls c = controls(d);
        QVERIFY(c.server && c.authenticate && c.userId && c.password && c.ok && c.cancel);
        QCOMPARE(d.windowTitle(), QStringLiteral("Email Settings"));
        QCOMPARE(child<QLabel>(d, "lblServer")->text(), QStringLiteral("SMTP Server Name:"));
        QCOMPARE(child<QLabel>(d, "lblUserId")->text(), QStringLiteral("Your SMTP User ID:"));
        QCOMPARE(c.authenticate->text(),
                 QStringLiteral("My SMTP Server requires authentication (i.e. user ID and password)"));
        QVERIFY(!c.authenticate->isChecked());
        QCOMPARE(c.password->echoMode(), QLineEdit::Password);
        QCOMPARE(c.password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, c.password), int('*'));
        for (QLineEdit* box : {c.userId, c.password}) {
            QVERIFY(!box->isEnabled());
            QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
        }
        QVERIFY(c.ok->isDefault());
        QVERIFY(!d.emailSettingsChanged() && !d.emailSettingsLoading());

        c.authenticate->setChecked(true); // enabled, so that every box takes part in the tab chain
        QStringList order;
        QWidget* w = c.server;
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                order.append(w->objectName());
            w = w->nextInFocusChain();
        } while (w != c.server && order.size() < 10);
        QCOMPARE(order, (QStringList{"txtEmailServer", "chkAuthenticate", "txtUserId", "txtEmailPass",
                                     "chkPlainPassword", "OKButton", "CancelButton"}));
    }

    void loadsServerAndUntrimmedCredentials()
    {
        Fixture f(QStringLiteral("mail.example.org"));
        QVERIFY(writeCredentials(QStringLiteral(" bob "), QStringLiteral(" pw ")));
        frmEmailSettings d;
        const Controls c = controls(d);
        QCOMPARE(c.server->text(), QStringLiteral("mail.example.org"));
        QVERIFY(c.authenticate->isChecked());
        QCOMPARE(c.userId->text(), QStringLiteral(" bob "));
        QCOMPARE(c.password->text(), QStringLiteral(" pw "));
        QVERIFY(c.userId->isEnabled() && c.password->isEnabled());
        QVERIFY(!d.emailSettingsChanged() && !d.emailSettingsLoading());
        QVERIFY(f.prompt.shown.isEmpty());
    }

    void unusableCredentialsResetOnLoad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no separator") << QByteArray("\xb1\xb2\xe1\xe2\xb3\r\n");
        QTest::newRow("empty") << QByteArray();
    }

    void unusableCredentialsResetOnLoad()
    {
        QFETCH(QByteArray, content);
        Fixture f(QStringLiteral("mail.example.org"));
        f.folder.write(QStringLiteral("email.dat"), content);
        frmEmailSettings d;
        const Controls c = controls(d);
        QVERIFY(!f.folder.exists(QStringLiteral("email.dat")));
        QCOMPARE(taskTable().at(0, SettingsField::mailServer), QString());
        QCOMPARE(savedServer(f.folder), QString());
        QVERIFY(f.folder.read(QStringLiteral("sktab.log")).endsWith(" " + kResetText.toUtf8() + "\r\n"));
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.last().caption, QStringLiteral("Invalid Email Configuration"));
        QCOMPARE(f.prompt.last().icon, PromptIcon::Exclamation);
        QCOMPARE(f.prompt.last().text, kResetText);
        QCOMPARE(c.server->text(), QString());
        QVERIFY(!c.authenticate->isChecked());
        QVERIFY(!d.emailSettingsChanged());
    }

    void okWithoutChangeClosesWithoutValidating()
    {
        Fixture f;
        frmEmailSettings d;
        d.show();
        controls(d).ok->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(f.prompt.shown.isEmpty());
    }

    void validationMessages_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("authenticate");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank server") << "   " << false << ""
                                      << ""
                                      << "Invalid Server Name"
                                      << "The server name field cannot be blank. Please enter in a valid SMTP server "
                                         "name or click the cancel button to exit."
                                      << "txtEmailServer";
        QTest::newRow("blank user and password")
            << "mail.example.org" << true << "  "
            << ""
            << "Invalid User ID"
            << "Please enter in a valid user ID for your SMTP server or uncheck the 'My SMTP Server requires "
               "authentication (i.e. user ID and password)' checkbox if your server does not require a user ID and "
               "password to send outgoing email."
            << "txtUserId";
        QTest::newRow("blank password") << "mail.example.org" << true << "bob"
                                        << " "
                                        << "Invalid User Password"
                                        << "Please enter in a valid password for your SMTP server or uncheck the 'My "
                                           "SMTP Server requires authentication (i.e. user ID and password)' checkbox "
                                           "if your server does not require a user id and password to send outgoing "
                                           "email."
                                        << "txtEmailPass";
    }

    void validationMessages()
    {
        QFETCH(QString, server);
        QFETCH(bool, authenticate);
        QFETCH(QString, userId);
        QFETCH(QString, password);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        Fixture f(QStringLiteral("old.example.org"));
        QVERIFY(writeCredentials(QStringLiteral("old"), QStringLiteral("oldpw")));
        const QByteArray credentialsBefore = f.folder.read(QStringLiteral("email.dat"));
        const QByteArray tasksBefore = f.folder.read(QStringLiteral("sktab.dat"));
        frmEmailSettings d;
        showActive(d);
        const Controls c = controls(d);
        c.authenticate->setChecked(authenticate);
        c.server->setText(server);
        c.userId->setText(userId);
        c.password->setText(password);
        c.ok->click();
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.last().caption, caption);
        QCOMPARE(f.prompt.last().text, text);
        QCOMPARE(f.prompt.last().icon, PromptIcon::Exclamation);
        QCOMPARE(f.prompt.last().buttons, PromptButtons::Ok);
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget()->objectName(), focus);
        QCOMPARE(f.folder.read(QStringLiteral("email.dat")), credentialsBefore);
        QCOMPARE(f.folder.read(QStringLiteral("sktab.dat")), tasksBefore);
        QCOMPARE(taskTable().at(0, SettingsField::mailServer), QStringLiteral("old.example.org"));
    }

    void okSavesServerWithoutAuthentication()
    {
        Fixture f(QStringLiteral("old.example.org"));
        QVERIFY(writeCredentials(QStringLiteral("old"), QStringLiteral("oldpw")));
        f.prompt.answers.push_back(PromptAnswer::No);
        frmEmailSettings d;
        d.show();
        const Controls c = controls(d);
        c.authenticate->setChecked(false); // unticking clears the boxes at once
        QCOMPARE(c.userId->text(), QString());
        QCOMPARE(c.password->text(), QString());
        c.server->setText(QStringLiteral("  mail.example.org:587 "));
        c.ok->click();
        QCOMPARE(c.server->text(), QStringLiteral("mail.example.org:587"));
        QCOMPARE(taskTable().at(0, SettingsField::mailServer), QStringLiteral("mail.example.org:587"));
        QCOMPARE(taskTable().smtpServer, QStringLiteral("mail.example.org:587"));
        QCOMPARE(savedServer(f.folder), QStringLiteral("mail.example.org:587"));
        QVERIFY(!f.folder.exists(QStringLiteral("email.dat")));
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.last().caption, QStringLiteral("Send Test Email?"));
        QCOMPARE(f.prompt.last().text, QStringLiteral("Would you like to send a test email using this email server?"));
        QCOMPARE(f.prompt.last().icon, PromptIcon::Question);
        QCOMPARE(f.prompt.last().buttons, PromptButtons::YesNo);
        QVERIFY(!d.isVisible());
    }

    // The password goes only over an encrypted connection until the user ticks the box, which
    // takes part only with authentication.
    void passwordWithoutEncryptionOnlyWhenTicked()
    {
        Fixture f;
        f.prompt.answers.push_back(PromptAnswer::No);
        frmEmailSettings d;
        d.show();
        const Controls c = controls(d);
        auto* plain = child<QCheckBox>(d, "chkPlainPassword");
        QVERIFY(plain);
        QCOMPARE(plain->text(), QStringLiteral("Allow sending the password without encryption"));
        QCOMPARE(plain->accessibleName(), plain->text());
        QVERIFY(!plain->isChecked());
        QVERIFY(!plain->isEnabled());
        c.server->setText(QStringLiteral("mail.example.org"));
        c.authenticate->setChecked(true);
        QVERIFY(plain->isEnabled());
        c.userId->setText(QStringLiteral("alice"));
        c.password->setText(QStringLiteral("pw"));
        plain->setChecked(true);
        c.ok->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(settings::value(settings::kSmtpAllowPlainPassword).toBool(), true);

        // Read back ticked; unticking authentication takes the permission with it.
        f.prompt.answers.push_back(PromptAnswer::No);
        frmEmailSettings again;
        again.show();
        const Controls a = controls(again);
        auto* plainAgain = child<QCheckBox>(again, "chkPlainPassword");
        QVERIFY(plainAgain->isChecked() && plainAgain->isEnabled());
        a.authenticate->setChecked(false);
        QVERIFY(!plainAgain->isEnabled());
        a.ok->click();
        QCOMPARE(settings::value(settings::kSmtpAllowPlainPassword).toBool(), false);
    }

    void okSavesTrimmedCredentialsAndOffersTestEmail()
    {
        Fixture f;
        QList<QStringList> sent;
        setEmailTransport([&](const QString& r, const QString& s, const QString&, const QString& server) {
            sent.append({r, s, server});
        });
        f.prompt.answers.push_back(PromptAnswer::Yes);
        f.prompt.inputs.push_back(QStringLiteral("me@example.org"));
        frmEmailSettings d;
        d.show();
        const Controls c = controls(d);
        c.server->setText(QStringLiteral("mail.example.org"));
        c.authenticate->setChecked(true);
        c.userId->setText(QStringLiteral(" alice "));
        c.password->setText(QStringLiteral(" s3cret "));
        c.ok->click();
        setEmailTransport({});
        const std::optional<EmailCredentials> stored = readCredentials();
        QVERIFY(stored);
        QCOMPARE(stored->userId, QStringLiteral("alice"));
        QCOMPARE(stored->password, QStringLiteral("s3cret"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(f.folder.file(QStringLiteral("email.dat"))).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600U);
        QCOMPARE(savedServer(f.folder), QStringLiteral("mail.example.org"));
        QCOMPARE(sent, (QList<QStringList>{{"me@example.org", "Test Email for Skedo", "mail.example.org"}}));
        QCOMPARE(f.prompt.last().caption, QStringLiteral("Message Sent"));
        QVERIFY(!d.isVisible());
        QVERIFY(!f.folder.read(QStringLiteral("sktab.log")).contains("s3cret"));
    }

    void retickingShowsEmptyBoxes()
    {
        Fixture f(QStringLiteral("mail.example.org"));
        QVERIFY(writeCredentials(QStringLiteral("bob"), QStringLiteral("pw")));
        frmEmailSettings d;
        const Controls c = controls(d);
        c.authenticate->setChecked(false);
        c.authenticate->setChecked(true);
        QVERIFY(d.emailSettingsChanged());
        QCOMPARE(c.userId->text(), QString());
        QCOMPARE(c.password->text(), QString());
        QVERIFY(c.userId->isEnabled());
    }

    void untickingAloneIsAChangeThatDeletesCredentials()
    {
        Fixture f(QStringLiteral("mail.example.org"));
        QVERIFY(writeCredentials(QStringLiteral("bob"), QStringLiteral("pw")));
        f.prompt.answers.push_back(PromptAnswer::No);
        frmEmailSettings d;
        d.show();
        controls(d).authenticate->click();
        controls(d).ok->click();
        QVERIFY(!d.isVisible());
        QVERIFY(!f.folder.exists(QStringLiteral("email.dat")));
        QCOMPARE(savedServer(f.folder), QStringLiteral("mail.example.org"));
        QCOMPARE(f.prompt.last().caption, QStringLiteral("Send Test Email?"));
    }

    void cancelAndEscapeSaveNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("escape key") << true;
    }

    void cancelAndEscapeSaveNothing()
    {
        QFETCH(bool, escape);
        Fixture f(QStringLiteral("old.example.org"));
        const QByteArray tasksBefore = f.folder.read(QStringLiteral("sktab.dat"));
        frmEmailSettings d;
        showActive(d);
        const Controls c = controls(d);
        c.server->setText(QStringLiteral("new.example.org"));
        c.authenticate->setChecked(true);
        c.userId->setText(QStringLiteral("bob"));
        c.password->setText(QStringLiteral("pw"));
        if (escape)
            QTest::keyClick(c.password, Qt::Key_Escape);
        else
            c.cancel->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(f.folder.read(QStringLiteral("sktab.dat")), tasksBefore);
        QVERIFY(!f.folder.exists(QStringLiteral("email.dat")));
        QCOMPARE(taskTable().at(0, SettingsField::mailServer), QStringLiteral("old.example.org"));
        QVERIFY(f.prompt.shown.isEmpty());
    }

    void enterAnswersOk()
    {
        Fixture f;
        f.prompt.answers.push_back(PromptAnswer::No);
        frmEmailSettings d;
        showActive(d);
        const Controls c = controls(d);
        c.server->setFocus();
        QTest::keyClicks(c.server, QStringLiteral("mail.example.org"));
        QTest::keyClick(c.server, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(savedServer(f.folder), QStringLiteral("mail.example.org"));
    }

    void failedCredentialsWriteResetsFromOk()
    {
        Fixture f(QStringLiteral("old.example.org"));
        frmEmailSettings d;
        d.show();
        // A folder in email.dat's place: it can be neither replaced nor deleted.
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("email.dat")));
        const Controls c = controls(d);
        c.server->setText(QStringLiteral("mail.example.org"));
        c.authenticate->setChecked(true);
        c.userId->setText(QStringLiteral("bob"));
        c.password->setText(QStringLiteral("pw"));
        c.ok->click();
        QVERIFY(d.isVisible());
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.last().caption, QStringLiteral("Invalid Email Configuration"));
        QCOMPARE(c.server->text(), QString());
        QCOMPARE(c.userId->text(), QString());
        QCOMPARE(c.password->text(), QString());
        QCOMPARE(taskTable().at(0, SettingsField::mailServer), QString());
        QCOMPARE(taskTable().smtpServer, QString());
        QCOMPARE(savedServer(f.folder), QString());
        QVERIFY(f.folder.read(QStringLiteral("sktab.log")).endsWith(" " + kResetText.toUtf8() + "\r\n"));
    }
};

QTEST_MAIN(TestEmailSettings)
#include "test_emailsettings.moc"
