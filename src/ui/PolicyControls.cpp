// The policy frame's controls: their layout, their names, filling them and reading them back.
#include "ui/PolicyControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace skedo {
namespace {

// "chkRunMissedOnce" for the editor, "wizChkRunMissedOnce" for the wizard.
QString controlName(const QString& prefix, const char* base)
{
    QString name = QString::fromLatin1(base);
    if (prefix.isEmpty())
        return name;
    name[0] = name[0].toUpper();
    return prefix + name;
}

template <typename W> W* named(W* widget, const QString& prefix, const char* base)
{
    widget->setObjectName(controlName(prefix, base));
    return widget;
}

// The ranges are the ones the task file's policy text accepts.
QSpinBox* minuteBox(int minimum, int maximum, const QString& noneText)
{
    auto* box = new QSpinBox;
    box->setRange(minimum, maximum);
    if (!noneText.isEmpty())
        box->setSpecialValueText(noneText);
    box->setSuffix(PolicyControls::tr(" min"));
    return box;
}

// A label that names the control beside it, for sight and for a screen reader alike.
QLabel* captionFor(QWidget* control, const QString& text, const QString& prefix, const char* base)
{
    auto* label = named(new QLabel(text), prefix, base);
    label->setBuddy(control);
    QString spoken = text;
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    control->setAccessibleName(spoken);
    return label;
}

int overlapPosition(OverlapPolicy overlap)
{
    switch (overlap) {
    case OverlapPolicy::QueueOne:
        return 1;
    case OverlapPolicy::StopAndRestart:
        return 2;
    case OverlapPolicy::Skip:
        break;
    }
    return 0;
}

OverlapPolicy overlapAt(int position)
{
    switch (position) {
    case 1:
        return OverlapPolicy::QueueOne;
    case 2:
        return OverlapPolicy::StopAndRestart;
    default:
        return OverlapPolicy::Skip;
    }
}

} // namespace

PolicyControls::PolicyControls(const QString& prefix, Arrangement arrangement, QWidget* parent)
    : QGroupBox(tr("Policies"), parent)
{
    setObjectName(controlName(prefix, "frmPolicies"));

    chkRunMissedOnce = named(new QCheckBox(tr("Run once at start-up when a start was missed while Skedo was not "
                                              "running")),
                             prefix, "chkRunMissedOnce");

    spnRetryCount = named(new QSpinBox, prefix, "spnRetryCount");
    spnRetryCount->setRange(0, kMaxRetryCount);
    spnRetryCount->setSpecialValueText(tr("No retry"));
    auto* lblRetryCount = captionFor(spnRetryCount, tr("Retries after a failed run:"), prefix, "lblRetryCount");
    spnRetryDelay = named(minuteBox(1, kMaxRetryDelayMinutes, QString()), prefix, "spnRetryDelay");
    auto* lblRetryDelay = captionFor(spnRetryDelay, tr("First retry after:"), prefix, "lblRetryDelay");
    chkRetryDoubling = named(new QCheckBox(tr("Double the delay after each retry")), prefix, "chkRetryDoubling");

    cboOverlap = named(new QComboBox, prefix, "cboOverlap");
    cboOverlap->addItems({tr("Skip"), tr("Queue one"), tr("Stop and restart")});
    auto* lblOverlap =
        captionFor(cboOverlap, tr("When a start comes while the last run still goes on:"), prefix, "lblOverlap");

    chkWaitAcPower = named(new QCheckBox(tr("Wait for AC power")), prefix, "chkWaitAcPower");
    chkWaitNetwork = named(new QCheckBox(tr("Wait for the network")), prefix, "chkWaitNetwork");
    spnWaitDeadline = named(minuteBox(0, kMaxWaitDeadlineMinutes, tr("No deadline")), prefix, "spnWaitDeadline");
    auto* lblWaitDeadline = captionFor(spnWaitDeadline, tr("Skip the start after waiting:"), prefix, "lblWaitDeadline");

    spnRandomDelay = named(minuteBox(0, kMaxRandomDelayMinutes, tr("None")), prefix, "spnRandomDelay");
    auto* lblRandomDelay =
        captionFor(spnRandomDelay, tr("Delay each start at random by up to:"), prefix, "lblRandomDelay");

    lblPoliciesUnreadable = named(new QLabel(tr("The stored policies are unreadable. They are kept as they are "
                                                "unless you change a policy here.")),
                                  prefix, "lblPoliciesUnreadable");
    lblPoliciesUnreadable->setWordWrap(true);
    lblPoliciesUnreadable->hide();

    auto* waits = new QHBoxLayout;
    waits->addWidget(chkWaitAcPower);
    waits->addWidget(chkWaitNetwork);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->addWidget(lblRetryCount, 0, 0);
    grid->addWidget(spnRetryCount, 0, 1);
    grid->addWidget(lblRetryDelay, 1, 0);
    grid->addWidget(spnRetryDelay, 1, 1);
    if (arrangement == Arrangement::Wide) {
        // Wide and low: the wizard's page must fit a small screen at twice the scale.
        grid->addWidget(chkRetryDoubling, 1, 2);
        grid->addWidget(lblOverlap, 2, 0);
        grid->addWidget(cboOverlap, 2, 1, 1, 2, Qt::AlignLeft);
        waits->addSpacing(12);
        waits->addWidget(lblWaitDeadline);
        waits->addWidget(spnWaitDeadline);
        waits->addStretch();
        grid->addLayout(waits, 3, 0, 1, 4);
        grid->addWidget(lblRandomDelay, 4, 0);
        grid->addWidget(spnRandomDelay, 4, 1);
    } else {
        grid->addWidget(chkRetryDoubling, 2, 0, 1, 3);
        grid->addWidget(lblOverlap, 3, 0);
        grid->addWidget(cboOverlap, 3, 1, 1, 2, Qt::AlignLeft);
        waits->addStretch();
        grid->addLayout(waits, 4, 0, 1, 4);
        grid->addWidget(lblWaitDeadline, 5, 0);
        grid->addWidget(spnWaitDeadline, 5, 1);
        grid->addWidget(lblRandomDelay, 6, 0);
        grid->addWidget(spnRandomDelay, 6, 1);
    }
    grid->setColumnStretch(3, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(lblPoliciesUnreadable);
    box->addWidget(chkRunMissedOnce);
    box->addLayout(grid);

    retryAndOverlap_ = {lblRetryCount,    spnRetryCount, lblRetryDelay, spnRetryDelay,
                        chkRetryDoubling, lblOverlap,    cboOverlap};

    for (QCheckBox* check : {chkRunMissedOnce, chkRetryDoubling, chkWaitAcPower, chkWaitNetwork})
        connect(check, &QCheckBox::toggled, this, &PolicyControls::userChanged);
    for (QSpinBox* spin : {spnRetryCount, spnRetryDelay, spnWaitDeadline, spnRandomDelay})
        connect(spin, &QSpinBox::valueChanged, this, &PolicyControls::userChanged);
    connect(cboOverlap, &QComboBox::currentIndexChanged, this, &PolicyControls::userChanged);
    updateEnabled();
}

void PolicyControls::userChanged()
{
    updateEnabled();
    if (showing_)
        return;
    changedByUser_ = true;
    Q_EMIT changed();
}

void PolicyControls::updateEnabled()
{
    const bool retries = spnRetryCount->value() > 0;
    spnRetryDelay->setEnabled(retries);
    chkRetryDoubling->setEnabled(retries);
    spnWaitDeadline->setEnabled(chkWaitAcPower->isChecked() || chkWaitNetwork->isChecked());
}

void PolicyControls::showPolicies(const std::optional<TaskPolicies>& stored)
{
    showing_ = true;
    const TaskPolicies p = stored.value_or(TaskPolicies{});
    chkRunMissedOnce->setChecked(p.runMissedOnce);
    spnRetryCount->setValue(p.retryCount);
    spnRetryDelay->setValue(p.retryDelayMinutes);
    chkRetryDoubling->setChecked(p.retryDoubling);
    cboOverlap->setCurrentIndex(overlapPosition(p.overlap));
    chkWaitAcPower->setChecked(p.waitForAcPower);
    chkWaitNetwork->setChecked(p.waitForNetwork);
    spnWaitDeadline->setValue(p.waitDeadlineMinutes);
    spnRandomDelay->setValue(p.randomDelayMinutes);
    lblPoliciesUnreadable->setVisible(!stored.has_value());
    updateEnabled();
    changedByUser_ = false;
    showing_ = false;
}

TaskPolicies PolicyControls::policies() const
{
    TaskPolicies p;
    p.runMissedOnce = chkRunMissedOnce->isChecked();
    if (!reminderMode_) {
        p.retryCount = spnRetryCount->value();
        if (p.retryCount > 0) {
            p.retryDelayMinutes = spnRetryDelay->value();
            p.retryDoubling = chkRetryDoubling->isChecked();
        }
        p.overlap = overlapAt(cboOverlap->currentIndex());
    }
    p.waitForAcPower = chkWaitAcPower->isChecked();
    p.waitForNetwork = chkWaitNetwork->isChecked();
    if (p.waitForAcPower || p.waitForNetwork)
        p.waitDeadlineMinutes = spnWaitDeadline->value();
    p.randomDelayMinutes = spnRandomDelay->value();
    return p;
}

void PolicyControls::setReminderMode(bool reminder)
{
    reminderMode_ = reminder;
    for (QWidget* w : std::as_const(retryAndOverlap_))
        w->setVisible(!reminder);
}

QList<QWidget*> PolicyControls::tabChain() const
{
    return {chkRunMissedOnce, spnRetryCount,  spnRetryDelay,   chkRetryDoubling, cboOverlap,
            chkWaitAcPower,   chkWaitNetwork, spnWaitDeadline, spnRandomDelay};
}

void composePolicies(TaskRow& row, const PolicyControls& controls)
{
    if (!controls.changedByUser())
        return;
    const TaskPolicies shown = controls.policies();
    if (readPolicies(row) == shown)
        return;
    writePolicies(row, shown);
}

} // namespace skedo
