// The editor's frequency controls: the shared frequency rules on the editor's own controls.
#include "ui/TaskEditor.h"

#include "core/AppState.h"
#include "ui/DropDownList.h"
#include "ui/FrequencyRules.h"

#include <QCheckBox>
#include <QRadioButton>

namespace skedo {

FrequencyWidgets TaskEditor::frequencyWidgets() const
{
    FrequencyWidgets w;
    w.monthlyOP = monthlyOP;
    w.dailyOP = dailyOP;
    w.weeklyOP = weeklyOP;
    w.hourlyOP = hourlyOP;
    w.minuteOP = minuteOP;
    for (int d = 0; d < 7; ++d)
        w.weekdays[d] = weekdays[d];
    w.dayOfMonthCBO = dayOfMonthCBO;
    w.hourCBO = hourCBO;
    w.minuteCBO = minuteCBO;
    w.startDTP = startDTP;
    w.startTimeDTP = startTimeDTP;
    return w;
}

void TaskEditor::clearWeekdays()
{
    frequencyrules::clearWeekdays(frequencyWidgets());
}

void TaskEditor::onFrequencyChosen(QRadioButton* option)
{
    // Clicking the option that is already chosen chooses nothing (it would reset the weekdays).
    if (option == chosenFrequency_)
        return;
    chosenFrequency_ = option;
    if (!ready())
        return;
    frequencyrules::chooseOption(frequencyWidgets(), option, [this] { applyFrequencyRules(); });
    markChanged();
}

void TaskEditor::onWeekdayClicked()
{
    // The change is counted first, so that the no-weekday warning can take it back.
    markChanged();
    applyFrequencyRules();
}

void TaskEditor::applyFrequencyRules()
{
    EditorState& state = editorState();
    if (!ready() || state.loadingSettings)
        return;
    if (!frequencyrules::applyRules(frequencyWidgets())) {
        state.suppressEditorEvents = false;
        state.settingsChanged = false;
    }
}

void TaskEditor::applyDayOfMonth()
{
    frequencyrules::applyDayOfMonth(frequencyWidgets());
}

void TaskEditor::followDayOfMonth()
{
    frequencyrules::followDayOfMonth(frequencyWidgets());
}

} // namespace skedo
