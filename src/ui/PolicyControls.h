// The task policies' controls, one set for the editor's Conditions/Options tab and one for the
// wizard's conditions page: showing a row's policies, reading them back, and what the user changed.
#pragma once

#include "store/TaskPolicies.h"
#include "store/TaskTable.h"

#include <QGroupBox>
#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace skedo {

class PolicyControls final : public QGroupBox {
    Q_OBJECT
public:
    // Narrow: one value a line, for a column of the editor's tab. Wide: related values side by
    // side, fewer lines, for the wizard's page.
    enum class Arrangement { Narrow, Wide };

    // namePrefix "" names the controls as the editor does (chkRunMissedOnce, spnRetryCount, ...);
    // "wiz" as the wizard does (wizChkRunMissedOnce, wizSpnRetryCount, ...).
    PolicyControls(const QString& namePrefix, Arrangement arrangement, QWidget* parent = nullptr);

    // Shows a row's policies and forgets the user's changes. Without a value the stored text does
    // not read: the controls show no policy and the frame says the text is unreadable.
    void showPolicies(const std::optional<TaskPolicies>& policies);
    // The policies as the controls show them; a policy that is off, or that the mode does not
    // show, has its default values.
    TaskPolicies policies() const;
    // The user changed a control since the last showPolicies.
    bool changedByUser() const { return changedByUser_; }
    // Retry and overlap concern a program's run: a reminder neither shows them nor has them.
    void setReminderMode(bool reminder);
    // The controls in the order Tab visits them.
    QList<QWidget*> tabChain() const;

    QCheckBox* chkRunMissedOnce = nullptr;
    QSpinBox* spnRetryCount = nullptr;
    QSpinBox* spnRetryDelay = nullptr;
    QCheckBox* chkRetryDoubling = nullptr;
    QComboBox* cboOverlap = nullptr;
    QCheckBox* chkWaitAcPower = nullptr;
    QCheckBox* chkWaitNetwork = nullptr;
    QSpinBox* spnWaitDeadline = nullptr;
    QSpinBox* spnRandomDelay = nullptr;
    QLabel* lblPoliciesUnreadable = nullptr;

Q_SIGNALS:
    // The user changed a control (never sent while showPolicies fills them).
    void changed();

private:
    void userChanged();
    // The dependent controls follow the ones they depend on.
    void updateEnabled();

    bool showing_ = false;
    bool changedByUser_ = false;
    bool reminderMode_ = false;
    QList<QWidget*> retryAndOverlap_;
};

// The controls' policies into a composed row. A row the user's changes do not concern keeps its
// fields exactly as they were: nothing changed, or the change led back to what the row holds.
// So an unreadable text stays until a policy control is changed, and a row without policies is
// written byte for byte as before.
void composePolicies(TaskRow& row, const PolicyControls& controls);

} // namespace skedo
