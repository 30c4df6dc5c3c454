// Page 3 of the New Task wizard: the start date and time, the frequency and holiday skipping.
#pragma once

#include "ui/FrequencyEditor.h"
#include "ui/wizard/WizardPage.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTimeEdit;

namespace skedo {

class dlgTaskWizardFreq final : public WizardPage, private FrequencyEditor::Host {
    Q_OBJECT
public:
    explicit dlgTaskWizardFreq(QWidget* parent = nullptr);
    void openPage() override;

    // True when the date and time lie ahead; then the schedule is stored into NewTaskRecord.
    bool checkSchedulePage();

    QGroupBox* Frame4 = nullptr;
    FrequencyEditor* frequency = nullptr; // wizMonthlyOP … wizMinuteCBO, wizMonCHK … wizSunCHK
    QCheckBox* wizHolidayCHK = nullptr;
    QPushButton* wizHolidayCMD = nullptr;
    QGroupBox* Frame1 = nullptr;
    QDateEdit* wizardStartDTP = nullptr;
    QTimeEdit* wizardStartTimeDTP = nullptr;

protected:
    void nextClicked() override;
    void backClicked() override;
    void pageClosed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reminder() const;
    void applyReminderMode();
    bool frequencyChoiceCounts() const override;
    bool frequencyRulesApply() const override;
    void startDateChanged();
    void holidayButton();

    QDate fallbackStartDate_;
};

} // namespace skedo
