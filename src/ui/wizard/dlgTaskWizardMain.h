// Page 1 of the New Task wizard: the welcome text and the choice between a program and a reminder.
#pragma once

#include "ui/wizard/WizardPage.h"

class QLabel;
class QRadioButton;

namespace skedo {

class dlgTaskWizardMain final : public WizardPage {
    Q_OBJECT
public:
    explicit dlgTaskWizardMain(QWidget* parent = nullptr);
    void openPage() override;

    QLabel* lblNewTaskWizard = nullptr;
    QRadioButton* optNewTaskReminder = nullptr;
    QRadioButton* optNewTaskProgram = nullptr;
    QLabel* imgNewTaskWizard = nullptr;

protected:
    void nextClicked() override;
};

} // namespace skedo
