// The e-mail server settings dialog: server name in the settings row, credentials in email.dat.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace skedo {

class frmEmailSettings : public QDialog {
    Q_OBJECT

public:
    // Loads the window from row 0 field 7 and email.dat (resetting the configuration when email.dat
    // cannot be used).
    explicit frmEmailSettings(QWidget* parent = nullptr);

    bool emailSettingsChanged() const { return emailSettingsChanged_; }
    bool emailSettingsLoading() const { return emailSettingsLoading_; }

    // Deletes email.dat, empties the server name (row 0 field 7 and smtpServer), saves the task
    // file, logs and tells the user; the window stays open. fromOk also empties the user ID and
    // password boxes.
    void resetEmailSettings(bool fromOk);

private slots:
    void chkAuthenticate_Click();
    void OKButton_Click();

private:
    void loadEmailSettings();
    void setCredentialBoxesEnabled(bool enabled);

    QLineEdit* txtEmailServer_;
    QCheckBox* chkAuthenticate_;
    QLineEdit* txtUserId_;
    QLineEdit* txtEmailPass_;
    QCheckBox* chkPlainPassword_;
    QPushButton* OKButton_;
    QPushButton* CancelButton_;
    bool emailSettingsChanged_ = false;
    bool emailSettingsLoading_ = false;
};

// Shows frmEmailSettings modally and returns when it is closed; callers read row 0 field 7 again.
void showEmailSettings(QWidget* parent = nullptr);

} // namespace skedo
