// frmEmailSettings: loading, validation, saving and the reset of the e-mail configuration.
#include "ui/frmEmailSettings.h"

#include "core/Prompt.h"
#include "core/Settings.h"
#include "notify/ActivityLog.h"
#include "notify/Credentials.h"
#include "notify/TestEmail.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace skedo {

namespace {

// Every typed character of the password shows as "*", whatever bullet the desktop style draws.
class AsteriskPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

const char* const kAuthenticateCaption =
    QT_TRANSLATE_NOOP("skedo::frmEmailSettings", "My SMTP Server requires authentication (i.e. user ID and password)");

const char* const kResetText = QT_TRANSLATE_NOOP(
    "skedo::frmEmailSettings",
    "Error occurred while trying to process the email.dat file. Your email settings have been reset.");

void warn(const QString& caption, const QString& text)
{
    tell(PromptIcon::Exclamation, caption, text);
}

// Trims the box in place; a box whose text changes counts as a change, as any edit does.
QString trimInPlace(QLineEdit* box)
{
    const QString trimmed = box->text().trimmed();
    if (trimmed != box->text())
        box->setText(trimmed);
    return trimmed;
}

} // namespace

frmEmailSettings::frmEmailSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEmailSettings"));
    setWindowTitle(tr("Email Settings"));
    setModal(true);

    auto* intro = new QLabel(
        tr("Please enter in the name of your outgoing email server. Please note in order for Skedo to send an email, "
           "you must be connected to your email server at the time the task is executed AND your email server MUST "
           "support SMTP. If you are using Skedo on a machine that requires you be connected to the internet (e.g. "
           "American Online), please make you are connected to the internet at the time your task is scheduled if you "
           "want Skedo to be able to send emails."));
    intro->setWordWrap(true);

    auto* lblServer = new QLabel(tr("SMTP Server Name:"));
    lblServer->setObjectName(QStringLiteral("lblServer"));
    txtEmailServer_ = new QLineEdit;
    txtEmailServer_->setObjectName(QStringLiteral("txtEmailServer"));
    // The label keeps its wording; the form the box takes (a port after a colon) stands beside it.
    auto* lblServerForm = new QLabel(tr("host or host:port, e.g. mail.example.org:587"));
    lblServerForm->setObjectName(QStringLiteral("lblServerForm"));
    lblServerForm->setEnabled(false);
    txtEmailServer_->setAccessibleDescription(lblServerForm->text());

    chkAuthenticate_ = new QCheckBox(tr(kAuthenticateCaption));
    chkAuthenticate_->setObjectName(QStringLiteral("chkAuthenticate"));

    auto* lblUserId = new QLabel(tr("Your SMTP User ID:"));
    lblUserId->setObjectName(QStringLiteral("lblUserId"));
    txtUserId_ = new QLineEdit;
    txtUserId_->setObjectName(QStringLiteral("txtUserId"));

    auto* lblPassword = new QLabel(tr("Your SMTP Password:"));
    txtEmailPass_ = new QLineEdit;
    txtEmailPass_->setObjectName(QStringLiteral("txtEmailPass"));
    txtEmailPass_->setEchoMode(QLineEdit::Password);
    auto* asterisks = new AsteriskPasswordStyle;
    asterisks->setParent(txtEmailPass_);
    txtEmailPass_->setStyle(asterisks);

    // Off by default: without it the password goes only over an encrypted connection.
    chkPlainPassword_ = new QCheckBox(tr("Allow sending the password without encryption"));
    chkPlainPassword_->setObjectName(QStringLiteral("chkPlainPassword"));
    chkPlainPassword_->setAccessibleName(tr("Allow sending the password without encryption"));

    OKButton_ = new QPushButton(tr("OK"));
    OKButton_->setObjectName(QStringLiteral("OKButton"));
    OKButton_->setDefault(true);
    OKButton_->setAutoDefault(true);
    CancelButton_ = new QPushButton(tr("Cancel"));
    CancelButton_->setObjectName(QStringLiteral("CancelButton"));
    CancelButton_->setAutoDefault(false);

    auto* fields = new QGridLayout;
    // The labels name their boxes for screen readers.
    lblServer->setBuddy(txtEmailServer_);
    lblUserId->setBuddy(txtUserId_);
    lblPassword->setBuddy(txtEmailPass_);
    fields->addWidget(lblServer, 0, 0);
    fields->addWidget(txtEmailServer_, 0, 1);
    fields->addWidget(lblServerForm, 1, 1);
    fields->addWidget(chkAuthenticate_, 2, 0, 1, 2);
    fields->addWidget(lblUserId, 3, 0);
    fields->addWidget(txtUserId_, 3, 1);
    fields->addWidget(lblPassword, 4, 0);
    fields->addWidget(txtEmailPass_, 4, 1);
    fields->addWidget(chkPlainPassword_, 5, 0, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton_);
    buttons->addWidget(CancelButton_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(12);
    layout->addLayout(fields);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    setTabOrder(txtEmailServer_, chkAuthenticate_);
    setTabOrder(chkAuthenticate_, txtUserId_);
    setTabOrder(txtUserId_, txtEmailPass_);
    setTabOrder(txtEmailPass_, chkPlainPassword_);
    setTabOrder(chkPlainPassword_, OKButton_);
    setTabOrder(OKButton_, CancelButton_);

    setCredentialBoxesEnabled(false);

    const auto changed = [this] { emailSettingsChanged_ = true; };
    connect(txtEmailServer_, &QLineEdit::textChanged, this, changed);
    connect(txtUserId_, &QLineEdit::textChanged, this, changed);
    connect(txtEmailPass_, &QLineEdit::textChanged, this, changed);
    connect(chkPlainPassword_, &QCheckBox::toggled, this, changed);
    // toggled, not clicked: the tick made while loading runs the click handling too.
    connect(chkAuthenticate_, &QCheckBox::toggled, this, &frmEmailSettings::chkAuthenticate_Click);
    connect(OKButton_, &QPushButton::clicked, this, &frmEmailSettings::OKButton_Click);
    // Cancel, Escape and the window's close button all reject, which saves nothing.
    connect(CancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    loadEmailSettings();
    resize(sizeHint().expandedTo(QSize(520, 0)));
}

void frmEmailSettings::loadEmailSettings()
{
    emailSettingsLoading_ = true;
    txtEmailServer_->setText(taskTable().at(0, SettingsField::mailServer));
    chkPlainPassword_->setChecked(settings::value(settings::kSmtpAllowPlainPassword, false).toBool());
    if (credentialsFileExists()) {
        if (const std::optional<EmailCredentials> credentials = readCredentials()) {
            txtUserId_->setText(credentials->userId);
            txtEmailPass_->setText(credentials->password);
            chkAuthenticate_->setChecked(true);
        } else {
            resetEmailSettings(false);
        }
    }
    // Whatever happened above, the window opens unchanged.
    emailSettingsLoading_ = false;
    emailSettingsChanged_ = false;
}

void frmEmailSettings::setCredentialBoxesEnabled(bool enabled)
{
    chkPlainPassword_->setEnabled(enabled);
    for (QLineEdit* box : {txtUserId_, txtEmailPass_}) {
        box->setEnabled(enabled);
        if (enabled) {
            box->setPalette(QPalette());
        } else {
            QPalette grey = box->palette();
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                grey.setColor(group, QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
            box->setPalette(grey);
        }
    }
}

void frmEmailSettings::chkAuthenticate_Click()
{
    emailSettingsChanged_ = true;
    if (chkAuthenticate_->isChecked()) {
        setCredentialBoxesEnabled(true);
        if (!emailSettingsLoading_)
            txtUserId_->setFocus();
    } else {
        txtUserId_->clear();
        txtEmailPass_->clear();
        setCredentialBoxesEnabled(false);
    }
}

void frmEmailSettings::OKButton_Click()
{
    const QString server = trimInPlace(txtEmailServer_);
    if (!emailSettingsChanged_) {
        accept();
        return;
    }
    if (server.isEmpty()) {
        warn(tr("Invalid Server Name"),
             tr("The server name field cannot be blank. Please enter in a valid SMTP server name or "
                "click the cancel button to exit."));
        txtEmailServer_->setFocus();
        return;
    }
    if (chkAuthenticate_->isChecked()) {
        const QString userId = trimInPlace(txtUserId_);
        if (userId.isEmpty()) {
            warn(tr("Invalid User ID"),
                 tr("Please enter in a valid user ID for your SMTP server or uncheck the 'My SMTP Server "
                    "requires authentication (i.e. user ID and password)' checkbox if your server does "
                    "not require a user ID and password to send outgoing email."));
            txtUserId_->setFocus();
            return;
        }
        const QString password = trimInPlace(txtEmailPass_);
        if (password.isEmpty()) {
            warn(tr("Invalid User Password"),
                 tr("Please enter in a valid password for your SMTP server or uncheck the 'My SMTP "
                    "Server requires authentication (i.e. user ID and password)' checkbox if your server "
                    "does not require a user id and password to send outgoing email."));
            txtEmailPass_->setFocus();
            return;
        }
        if (!writeCredentials(userId, password)) {
            resetEmailSettings(true);
            return;
        }
    } else if (!removeCredentials()) {
        resetEmailSettings(true);
        return;
    }
    settings::setValue(settings::kSmtpAllowPlainPassword,
                       chkAuthenticate_->isChecked() && chkPlainPassword_->isChecked());
    taskTable().at(0, SettingsField::mailServer) = server;
    taskTable().smtpServer = server;
    if (!saveTaskFile()) {
        resetEmailSettings(true);
        return;
    }
    if (prompt().ask(PromptIcon::Question, PromptButtons::YesNo, tr("Send Test Email?"),
                     tr("Would you like to send a test email using this email server?")) == PromptAnswer::Yes)
        sendTestEmail();
    accept();
}

void frmEmailSettings::resetEmailSettings(bool fromOk)
{
    removeCredentials();
    taskTable().at(0, SettingsField::mailServer).clear();
    // The engine's copy goes too, so that no task keeps mailing a server that is no longer set.
    taskTable().smtpServer.clear();
    txtEmailServer_->clear();
    if (fromOk) {
        txtEmailPass_->clear();
        txtUserId_->clear();
    }
    saveTaskFile();
    writeLog(QString::fromLatin1(kResetText));
    warn(tr("Invalid Email Configuration"), tr(kResetText));
}

void showEmailSettings(QWidget* parent)
{
    frmEmailSettings dialog(parent);
    dialog.exec();
}

} // namespace skedo
