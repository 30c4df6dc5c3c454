// The policy controls offscreen: each policy set in the editor and in the wizard, saved, and shown
// again; a row without policies and an unreadable policy text kept exactly as they were.
#include "UiFixture.h"
#include "WizardDriver.h"

#include "store/TaskPolicies.h"
#include "ui/PolicyControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace skedo;
using namespace skedo::test;

Q_DECLARE_METATYPE(skedo::TaskPolicies)

namespace {

const QString kSaved = QStringLiteral("Your settings have been saved.");

QByteArray twoTasks(const QMap<int, QString>& firstExtra = {})
{
    QMap<int, QString> fields = {{Field::description, "Backup"}};
    for (auto it = firstExtra.begin(); it != firstExtra.end(); ++it)
        fields[it.key()] = it.value();
    return row(1, "/usr/bin/backup", "3/20/2026", "10:00:00 PM", "", "Active", "Daily mon tue", fields) +
           row(2, "/usr/bin/report", "3/21/2026", "07:00 AM", "", "Active", "Weekly sat",
               {{Field::description, "Report"}});
}

// The reserved fields a row with these policies holds, as the store writes them.
QMap<int, QString> policyFields(const TaskPolicies& policies)
{
    TaskRow r;
    writePolicies(r, policies);
    QMap<int, QString> fields;
    for (int f = Field::reserved14; f <= Field::reserved18; ++f)
        fields[f] = r[static_cast<size_t>(f)];
    return fields;
}

TaskRow savedRow(const UiFixture& f, int n)
{
    const QStringList fields = f.savedRows().value(n);
    TaskRow r;
    for (int i = 0; i < kFieldCount && i < fields.size(); ++i)
        r[static_cast<size_t>(i)] = fields[i];
    return r;
}

QStringList reservedOf(const TaskRow& r)
{
    QStringList texts;
    for (int f = Field::reserved14; f <= Field::reserved18; ++f)
        texts << r[static_cast<size_t>(f)];
    return texts;
}

// Sets the controls the way a user does: ticks, a value typed into each box, a choice of the list.
void setAsUser(PolicyControls& c, const TaskPolicies& p)
{
    if (c.chkRunMissedOnce->isChecked() != p.runMissedOnce)
        c.chkRunMissedOnce->click();
    c.spnRetryCount->setValue(p.retryCount);
    if (p.retryCount > 0) {
        QVERIFY(c.spnRetryDelay->isEnabled());
        c.spnRetryDelay->setValue(p.retryDelayMinutes);
        if (c.chkRetryDoubling->isChecked() != p.retryDoubling)
            c.chkRetryDoubling->click();
    }
    c.cboOverlap->setCurrentIndex(p.overlap == OverlapPolicy::QueueOne         ? 1
                                  : p.overlap == OverlapPolicy::StopAndRestart ? 2
                                                                               : 0);
    if (c.chkWaitAcPower->isChecked() != p.waitForAcPower)
        c.chkWaitAcPower->click();
    if (c.chkWaitNetwork->isChecked() != p.waitForNetwork)
        c.chkWaitNetwork->click();
    if (p.waitForAcPower || p.waitForNetwork) {
        QVERIFY(c.spnWaitDeadline->isEnabled());
        c.spnWaitDeadline->setValue(p.waitDeadlineMinutes);
    }
    c.spnRandomDelay->setValue(p.randomDelayMinutes);
}

TaskPolicies allPolicies()
{
    TaskPolicies p;
    p.runMissedOnce = true;
    p.retryCount = 4;
    p.retryDelayMinutes = 3;
    p.retryDoubling = true;
    p.overlap = OverlapPolicy::StopAndRestart;
    p.waitForAcPower = true;
    p.waitForNetwork = true;
    p.waitDeadlineMinutes = 90;
    p.randomDelayMinutes = 15;
    return p;
}

void policyCases()
{
    QTest::addColumn<TaskPolicies>("policies");
    TaskPolicies p;
    p.runMissedOnce = true;
    QTest::newRow("missed start run once") << p;
    p = {};
    p.retryCount = 3;
    p.retryDelayMinutes = 5;
    p.retryDoubling = true;
    QTest::newRow("three retries doubling from 5 minutes") << p;
    p = {};
    p.retryCount = 10;
    p.retryDelayMinutes = 60;
    QTest::newRow("ten retries every hour") << p;
    p = {};
    p.overlap = OverlapPolicy::QueueOne;
    QTest::newRow("queue one") << p;
    p = {};
    p.overlap = OverlapPolicy::StopAndRestart;
    QTest::newRow("stop and restart") << p;
    p = {};
    p.waitForAcPower = true;
    p.waitDeadlineMinutes = 30;
    QTest::newRow("AC power with a deadline") << p;
    p = {};
    p.waitForNetwork = true;
    QTest::newRow("network without a deadline") << p;
    p = {};
    p.randomDelayMinutes = 15;
    QTest::newRow("random delay") << p;
    QTest::newRow("every policy") << allPolicies();
}

PolicyControls& editorPolicies(UiFixture& f)
{
    return *f.find<PolicyControls>("frmPolicies");
}

void save(UiFixture& f)
{
    f.find<QPushButton>("cmdApplySettingsTab1")->click();
    QCOMPARE(f.boxes->last().text, kSaved);
}

std::vector<WizardStep> operator+(std::vector<WizardStep> a, const std::vector<WizardStep>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<WizardStep> throughPageThree(bool reminder)
{
    return {{"dlgTaskWizardMain",
             [reminder](WizardPage& page) {
                 if (reminder)
                     click(page, "optNewTaskReminder");
                 next(page);
             }},
            {"dlgTaskWizardTaskLocation",
             [reminder](WizardPage& page) {
                 if (!reminder)
                     type(page, "wizardTaskTXT", QStringLiteral("/bin/sh"));
                 type(page, "wizardDescTXT", QStringLiteral("A job"));
                 next(page);
             }},
            {"dlgTaskWizardFreq", [](WizardPage& page) { next(page); }}};
}

} // namespace

class TestPolicyControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void editorSavesAndShowsEachPolicy_data() { policyCases(); }
    void editorSavesAndShowsEachPolicy()
    {
        QFETCH(TaskPolicies, policies);
        UiFixture f(twoTasks());
        f.openTask(1);
        f.SSTab()->setCurrentIndex(2);
        PolicyControls& c = editorPolicies(f);
        QVERIFY(c.policies().isDefault());
        QVERIFY(!c.lblPoliciesUnreadable->isVisibleTo(&c));
        setAsUser(c, policies);
        QVERIFY(editorState().settingsChanged);
        save(f);
        const TaskRow saved = savedRow(f, 1);
        QVERIFY(readPolicies(saved).has_value());
        QCOMPARE(policyText(*readPolicies(saved)), policyText(policies));
        QCOMPARE(reservedOf(savedRow(f, 2)), QStringList(5)); // the other task is untouched

        // Read back from the file into a window of its own: the controls show the same values.
        UiFixture again(f.folder.read(QStringLiteral("sktab.dat")).split('\n').mid(1).join('\n'));
        again.openTask(1);
        PolicyControls& shown = editorPolicies(again);
        QCOMPARE(policyText(shown.policies()), policyText(policies));
        QCOMPARE(shown.spnRetryDelay->isEnabled(), policies.retryCount > 0);
        QCOMPARE(shown.spnWaitDeadline->isEnabled(), policies.waitForAcPower || policies.waitForNetwork);
        QVERIFY(!editorState().settingsChanged);

        // Back to no policy: the fields are empty again.
        setAsUser(shown, TaskPolicies{});
        save(again);
        QCOMPARE(reservedOf(savedRow(again, 1)), QStringList(5));
    }

    // A save that leaves the policies as they were, even after a tick and an untick, writes the
    // file byte for byte as it was.
    void noPoliciesSaveAsBefore()
    {
        UiFixture f(twoTasks());
        const QByteArray before = f.folder.read(QStringLiteral("sktab.dat"));
        f.openTask(1);
        f.SSTab()->setCurrentIndex(2);
        PolicyControls& c = editorPolicies(f);
        c.chkWaitNetwork->click();
        c.spnRandomDelay->setValue(5);
        c.chkWaitNetwork->click();
        c.spnRandomDelay->setValue(0);
        QVERIFY(editorState().settingsChanged);
        save(f);
        const QByteArray after = f.folder.read(QStringLiteral("sktab.dat"));
        if (after != before)
            qWarning("before: %s\nafter:  %s", before.constData(), after.constData());
        QCOMPARE(after, before);
    }

    void unreadableTextIsKeptUntilAPolicyChanges()
    {
        const QString unreadable = QStringLiteral("retry=often overlap=sometimes");
        QVERIFY(!parsePolicyText(unreadable).has_value());
        TaskRow stored;
        stored[Field::reserved14] = unreadable;
        QVERIFY(!readPolicies(stored).has_value());
        UiFixture f(twoTasks({{Field::reserved14, unreadable}}));
        f.openTask(1);
        f.SSTab()->setCurrentIndex(2);
        PolicyControls& c = editorPolicies(f);
        QVERIFY(c.lblPoliciesUnreadable->isVisibleTo(&c));
        QVERIFY(c.lblPoliciesUnreadable->text().contains(QStringLiteral("unreadable")));
        QVERIFY(c.policies().isDefault());

        // Another setting changes: the text stays as stored.
        QPlainTextEdit* description = f.find<QPlainTextEdit>("taskDescTXT");
        description->setFocus();
        description->moveCursor(QTextCursor::End);
        QTest::keyClicks(description, " nightly");
        save(f);
        const TaskRow kept = savedRow(f, 1);
        QCOMPARE(kept[Field::description], QStringLiteral("Backup nightly"));
        QCOMPARE(kept[Field::reserved14], unreadable);
        QVERIFY(c.lblPoliciesUnreadable->isVisibleTo(&c));

        // A policy control changes: the controls' policies replace the text.
        c.chkRunMissedOnce->click();
        save(f);
        TaskPolicies expected;
        expected.runMissedOnce = true;
        const std::optional<TaskPolicies> written = readPolicies(savedRow(f, 1));
        QVERIFY(written.has_value());
        QCOMPARE(policyText(*written), policyText(expected));
        QVERIFY(!c.lblPoliciesUnreadable->isVisibleTo(&c));
    }

    void wizardStoresThePolicies_data()
    {
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<TaskPolicies>("policies");
        QTest::addColumn<TaskPolicies>("stored");
        QTest::newRow("task, every policy") << false << allPolicies() << allPolicies();
        QTest::newRow("task, none") << false << TaskPolicies{} << TaskPolicies{};
        // A reminder has no run to retry or to overlap: those two are not shown and not stored.
        TaskPolicies forReminder = allPolicies();
        forReminder.retryCount = 0;
        forReminder.retryDelayMinutes = 1;
        forReminder.retryDoubling = false;
        forReminder.overlap = OverlapPolicy::Skip;
        QTest::newRow("reminder") << true << allPolicies() << forReminder;
    }
    void wizardStoresThePolicies()
    {
        QFETCH(bool, reminder);
        QFETCH(TaskPolicies, policies);
        QFETCH(TaskPolicies, stored);
        UiFixture f(twoTasks());
        bool shownAgain = false;
        const auto conditions = [](WizardPage& page) -> PolicyControls& {
            return *control<PolicyControls>(page, "wizFrmPolicies");
        };
        const int steps = driveWizard(
            [&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
            throughPageThree(reminder) +
                std::vector<WizardStep>{{"dlgTaskWizConditions",
                                         [&](WizardPage& page) {
                                             PolicyControls& c = conditions(page);
                                             QVERIFY(c.policies().isDefault());
                                             QCOMPARE(c.spnRetryCount->isVisibleTo(&page), !reminder);
                                             QCOMPARE(c.cboOverlap->isVisibleTo(&page), !reminder);
                                             if (reminder) {
                                                 // Hidden controls set anyway must not reach the row.
                                                 c.spnRetryCount->setValue(policies.retryCount);
                                                 c.cboOverlap->setCurrentIndex(2);
                                             }
                                             setAsUser(c, policies);
                                             next(page);
                                         }},
                                        {"dlgTaskWizEmailOptions", [](WizardPage& page) { back(page); }},
                                        // The page is built afresh from the record: what Next stored is shown again.
                                        {"dlgTaskWizConditions",
                                         [&](WizardPage& page) {
                                             shownAgain = policyText(conditions(page).policies()) ==
                                                          policyText(reminder ? stored : policies);
                                             next(page);
                                         }},
                                        {"dlgTaskWizEmailOptions", [](WizardPage& page) { next(page); }}});
        QCOMPARE(steps, 7);
        QCOMPARE(f.boxes->unexpected, 0);
        QVERIFY(shownAgain);
        QCOMPARE(taskTable().taskCount, 3);
        const TaskRow added = savedRow(f, 3);
        if (stored.isDefault()) {
            QCOMPARE(reservedOf(added), QStringList(5));
        } else {
            QVERIFY(readPolicies(added).has_value());
            QCOMPARE(policyText(*readPolicies(added)), policyText(stored));
        }
        // The editor shows the new task with its policies.
        QCOMPARE(policyText(editorPolicies(f).policies()), policyText(stored));
    }
};

QTEST_MAIN(TestPolicyControls)
#include "test_policy_controls.moc"
