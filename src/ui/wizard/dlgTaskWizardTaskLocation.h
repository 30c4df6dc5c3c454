// Page 2 of the New Task wizard: the program and where it runs, or the reminder message.
#pragma once

#include "ui/wizard/WizardPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace skedo {

class dlgTaskWizardTaskLocation final : public WizardPage {
    Q_OBJECT
public:
    explicit dlgTaskWizardTaskLocation(QWidget* parent = nullptr);
    void openPage() override;

    // The Browse command; the remote check also runs it when the remote machine lacks the program.
    void browBTN_Click();
    // wizardTaskTXT as typed, for the remote check.
    QString taskPathText() const;

    QGroupBox* frmLocation = nullptr;
    QLabel* lblTaskWizardLocation = nullptr;
    QLineEdit* wizardTaskTXT = nullptr;
    QPushButton* browBTN = nullptr;
    QGroupBox* frmRemote = nullptr;
    QCheckBox* chkRemoteTaskWiz = nullptr;
    QLabel* lblDownloadOstrelWiz = nullptr;
    QGroupBox* frmDesc = nullptr;
    QLabel* lblDesc = nullptr;
    QPlainTextEdit* wizardDescTXT = nullptr;
    QGroupBox* frmPriority = nullptr;
    QComboBox* cboNewTaskPriority = nullptr;

protected:
    void nextClicked() override;

private:
    bool reminder() const;
    void applyReminderMode();
    void remoteBoxClicked();
    void refuseEmptyRemotePath();
    // Step 2 of Next: hides the page (unless the browser is on screen) and asks the remote machine.
    void startRemoteCheckOfPath();
    void refuseLocal(const QString& text);
    // The chosen priority as the record keeps it: the list entry's English text.
    QString chosenPriorityText() const;

    QString dlgTaskWizardFileName_; // the open-file dialog's last choice
    int descriptionLimit_ = 100;
    bool pathEdited_ = false;
};

} // namespace skedo
