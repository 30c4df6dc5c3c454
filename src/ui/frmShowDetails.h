// The task details view frmShowDetails: one task of the table in plain sentences, read only.
#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace skedo {

class frmShowDetails final : public QDialog {
    Q_OBJECT
public:
    // Fills every value label from row `row` of the task table; reads nothing else, writes nothing.
    explicit frmShowDetails(int row, QWidget* parent = nullptr);

private:
    // One line of a group: the caption and its value label, named as the value.
    QLabel* addLine(QGridLayout* group, int line, const QString& caption, const char* valueName);
    QGridLayout* addGroup(QVBoxLayout* layout);
    void fill(int row);
    // The value's text, which is also what a screen reader hears as its name.
    static void showValue(QLabel* value, const QString& text);

    QLabel* lblTaskNum = nullptr;
    QLabel* lblTaskLocation = nullptr;
    QLabel* lblRemote = nullptr;
    QLabel* lblDesc = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblNextDate = nullptr;
    QLabel* lblFreq = nullptr;
    QLabel* lblSkipHolidays = nullptr;
    QLabel* lblFileExist = nullptr;
    QLabel* lblCmdArgs = nullptr;
    QLabel* lblStopTask = nullptr;
    QLabel* lblPolicies = nullptr; // one sentence per policy
    QLabel* lblEmailMsgAfterLaunch = nullptr;
    QLabel* lblEmailAddAfterLaunch = nullptr;
    QLabel* lblEmailTextComplete = nullptr;
    QLabel* lblEmailAddComplete = nullptr;
    QLabel* lblNextStarts = nullptr;
};

// Shows the details of task row `row` modally; returns when the window is closed.
void showTaskDetails(int row, QWidget* parent);

} // namespace skedo
