// Every input control of every window has a name a screen reader can say, the grid can be left
// with Tab, and the grid's right-click commands are reachable from the keyboard.
#include "AccessibleNames.h"
#include "UiFixture.h"

#include "core/DateText.h"
#include "store/TaskOperations.h"
#include "ui/frmDownloadOT.h"
#include "ui/frmEmailSettings.h"
#include "ui/frmNetworkMachines.h"
#include "ui/frmShowDetails.h"
#include "ui/holidayFRM.h"
#include "ui/wizard/dlgTaskWizConditions.h"
#include "ui/wizard/dlgTaskWizEmailOptions.h"
#include "ui/wizard/dlgTaskWizardFreq.h"
#include "ui/wizard/dlgTaskWizardMain.h"
#include "ui/wizard/dlgTaskWizardTaskLocation.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>

#include <algorithm>

using namespace skedo;
using namespace skedo::test;

class TestAccessibility : public QObject {
    Q_OBJECT

    static QByteArray oneTask()
    {
        return row(1, QStringLiteral("/usr/bin/true"), QStringLiteral("3/10/2026"), QStringLiteral("10:00 AM"),
                   QString(), QStringLiteral("Active"), QStringLiteral("Daily mon"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }

    void everyInputIsNamed()
    {
        UiFixture f(oneTask());
        QCOMPARE(unnamedInputs(f.window.get()), QStringList());
        frmEmailSettings email(f.window.get());
        QCOMPARE(unnamedInputs(&email), QStringList());
        holidayFRM holidays(f.window.get());
        QCOMPARE(unnamedInputs(&holidays), QStringList());
        frmShowDetails details(1, f.window.get());
        QCOMPARE(unnamedInputs(&details), QStringList());
        frmDownloadOT prompt(f.window.get());
        QCOMPARE(unnamedInputs(&prompt), QStringList());
        frmNetworkMachines browser(f.window->editor(), f.window.get());
        QCOMPARE(unnamedInputs(&browser), QStringList());
    }

    void everyWizardInputIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("task") << "task";
        QTest::newRow("reminder") << "reminder";
    }
    void everyWizardInputIsNamed()
    {
        QFETCH(QString, kind);
        UiFixture f(oneTask());
        resetNewTaskRecord();
        newTaskRecord().kind = kind;
        dlgTaskWizardMain main(f.window.get());
        dlgTaskWizardTaskLocation location(f.window.get());
        dlgTaskWizardFreq schedule(f.window.get());
        dlgTaskWizConditions conditions(f.window.get());
        dlgTaskWizEmailOptions email(f.window.get());
        for (WizardPage* page : std::initializer_list<WizardPage*>{&main, &location, &schedule, &conditions, &email}) {
            page->openPage();
            QCOMPARE(unnamedInputs(page), QStringList());
        }
        resetNewTaskRecord();
    }

    // Each value of the details view is heard as itself, with its caption as label and description
    // (the caption alone would say "Task Number" where the number stands).
    void detailsValuesAreHeard()
    {
        UiFixture f(oneTask());
        frmShowDetails details(1, f.window.get());
        details.show();
        int values = 0;
        for (QLabel* value : details.findChildren<QLabel*>()) {
            const QLabel* caption = details.findChild<QLabel*>(value->objectName() + QStringLiteral("Caption"));
            if (!caption)
                continue;
            ++values;
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(value);
            QVERIFY(heard);
            QCOMPARE(heard->text(QAccessible::Name), value->text());
            QString described = caption->text();
            described.chop(1);
            QCOMPARE(heard->text(QAccessible::Description), described);
            const auto labels = heard->relations(QAccessible::Label);
            QVERIFY2(std::any_of(labels.cbegin(), labels.cend(),
                                 [caption](const auto& r) { return r.first->object() == caption; }),
                     qPrintable(value->objectName()));
        }
        QCOMPARE(values, 16);
        const QLabel* number = details.findChild<QLabel*>(QStringLiteral("lblTaskNum"));
        QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(number))->text(QAccessible::Name),
                 QStringLiteral("1"));
        QLabel* starts = details.findChild<QLabel*>(QStringLiteral("lblNextStarts"));
        QVERIFY(
            QAccessible::queryAccessibleInterface(starts)->text(QAccessible::Name).contains(QStringLiteral("2026")));
    }

    void tabLeavesTheGrid()
    {
        UiFixture f(oneTask());
        QVERIFY(!f.window->grid()->tabKeyNavigation());
        QVERIFY(!f.window->grid()->accessibleName().isEmpty());
    }

    void contextMenuKeyOpensThePopUp()
    {
        UiFixture f(oneTask());
        f.window->grid()->setFocus();
        f.window->grid()->selectRow(0);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (QMenu* popUp = f.window->popUpMenu(); popUp && popUp->isVisible()) {
                shown = true;
                popUp->close();
            }
        });
        // What the window system sends for the context-menu key (or Shift+F10).
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5));
        QApplication::sendEvent(f.window->grid()->viewport(), &key);
        QTRY_VERIFY(shown);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
