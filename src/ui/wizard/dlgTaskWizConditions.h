// Page 4 of the New Task wizard: required files, command-line arguments, the stop-after limit and
// the task's policies.
#pragma once

#include "ui/wizard/WizardPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace skedo {

class PolicyControls;

class dlgTaskWizConditions final : public WizardPage {
    Q_OBJECT
public:
    explicit dlgTaskWizConditions(QWidget* parent = nullptr);
    void openPage() override;

    // True when the ticked conditions are complete; then they are stored into NewTaskRecord.
    bool checkConditionsPage();

    QGroupBox* wizFrmConditions = nullptr;
    QCheckBox* wizFileCK = nullptr;
    QLineEdit* wizFileExistTXT = nullptr;
    QLabel* lblWizFileHint = nullptr;
    QCheckBox* wizTaskcmdlineCK = nullptr;
    QLineEdit* wizTaskcmdlineTXT = nullptr;
    QLabel* lblWizCmdlineHint = nullptr;
    QCheckBox* wizChkStopTask = nullptr;
    QRadioButton* wizOptStopTaskHours = nullptr;
    QComboBox* wizCboStopTaskHours = nullptr;
    QRadioButton* wizOptStopTaskMinutes = nullptr;
    QComboBox* wizCboStopTaskMinutes = nullptr;
    PolicyControls* wizPolicies = nullptr; // wizFrmPolicies

protected:
    void nextClicked() override;
    void backClicked() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reminder() const;
    void applyReminderMode();
    void conditionClicked(QCheckBox* option, QLineEdit* box);
    void stopTaskClicked();
    void stopOptionChosen(bool hours);
    // A Retry/Cancel refusal: Retry focuses the box and fails; Cancel drops the condition.
    bool retryOrDrop(QCheckBox* option, QLineEdit* box, const QString& text);
};

} // namespace skedo
