// Page 5 of the New Task wizard: the e-mails at launch and at completion, and Finish.
#pragma once

#include "ui/wizard/WizardPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace skedo {

class dlgTaskWizEmailOptions final : public WizardPage {
    Q_OBJECT
public:
    explicit dlgTaskWizEmailOptions(QWidget* parent = nullptr);
    void openPage() override;

    // True when each ticked e-mail has a message and addresses; then they are stored into
    // NewTaskRecord. A focus move between the two boxes of one e-mail leaves that e-mail unchecked.
    bool checkEmailPage(bool onFocusMove = false);

    QGroupBox* Frame8 = nullptr;
    QCheckBox* wizChkEmailWhenLaunched = nullptr;
    QLabel* wizLblEmailWhenLaunchedMsg = nullptr;
    QLineEdit* wizEmailTXT = nullptr;
    QLabel* wizlblToEmailAddress = nullptr;
    QLineEdit* wizToemailTXT = nullptr;
    QCheckBox* wizChkEmailWhenComplete = nullptr;
    QLabel* wizLblEmalMsgWhenComplete = nullptr;
    QLineEdit* wizTxtTaskCompleteEmailMsg = nullptr;
    QLabel* wizLblToEmailWhenComplete = nullptr;
    QLineEdit* wizTxtTaskCompleteEmailAdd = nullptr;

protected:
    void nextClicked() override;
    void backClicked() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reminder() const;
    void applyReminderMode();
    void emailBoxClicked(QCheckBox* option, QLineEdit* message, QLineEdit* addresses);
    // The three tests of one e-mail; false after a Retry.
    bool checkOneEmail(QCheckBox* option, QLineEdit* message, QLineEdit* addresses, const QString& emptyMessage,
                       const QString& emptyAddress, const QString& ending);
};

} // namespace skedo
