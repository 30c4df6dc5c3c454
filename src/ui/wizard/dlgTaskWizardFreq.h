// Page 3 of the New Task wizard: the start date and time, the frequency and holiday skipping.
#pragma once

#include "ui/FrequencyRules.h"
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

class dlgTaskWizardFreq final : public WizardPage {
    Q_OBJECT
public:
    explicit dlgTaskWizardFreq(QWidget* parent = nullptr);
    void openPage() override;

    // True when the date and time lie ahead; then the schedule is stored into NewTaskRecord.
    bool checkSchedulePage();

    QGroupBox* Frame4 = nullptr;
    QRadioButton* wizMonthlyOP = nullptr;
    QRadioButton* wizDailyOP = nullptr;
    QRadioButton* wizWeeklyOP = nullptr;
    QRadioButton* wizHourlyOP = nullptr;
    QRadioButton* wizMinuteOP = nullptr;
    QCheckBox* wizWeekdays[7] = {}; // wizMonCHK … wizSunCHK
    QComboBox* wizDayOfMonthCBO = nullptr;
    QComboBox* wizHourCBO = nullptr;
    QLabel* wizHoursLbl = nullptr;
    QComboBox* wizMinuteCBO = nullptr;
    QLabel* wizMinLbl = nullptr;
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
    void optionChosen(QRadioButton* option);
    void applyFrequencyRules();
    void startDateChanged();
    void holidayButton();

    FrequencyWidgets controls_;
    QRadioButton* chosenOption_ = nullptr;
    QDate fallbackStartDate_;
};

// The frequency text of the schedule page's choice.
QString composeWizardFrequency(const FrequencyWidgets& controls, bool reminder);

} // namespace skedo
