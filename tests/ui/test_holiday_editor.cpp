// holidayFRM offscreen: its openers, editing the list, the save into holiday.inf and the table, the close question.
#include "UiFixture.h"

#include "engine/Holidays.h"
#include "ui/holidayFRM.h"

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace skedo;
using namespace skedo::test;

namespace {

const QByteArray kTwoHolidays = "12/25/2004-!-Christmas Day\r\n01/01/2005-!-New Year's Day\r\n";
const QString kSaved = QStringLiteral("Your holiday settings have been saved.");
const QString kBlank =
    QStringLiteral("The description field cannot be blank. Please enter in a valid description and then try again.");
const QString kSaveQuestion = QStringLiteral("Would you like to save your changes?");

QString entry(const char* date, const char* description)
{
    return QString::fromLatin1(date) + QLatin1Char('\t') + QString::fromUtf8(description);
}

// A main window over an empty task list and a holiday file, with the editor opened from the View menu.
struct HolidayFixture {
    UiFixture ui{QByteArray()};
    QPointer<holidayFRM> editor;

    explicit HolidayFixture(const QByteArray& holidays = kTwoHolidays)
    {
        ui.folder.write(QStringLiteral("holiday.inf"), holidays);
        ui.window->action(QStringLiteral("viewHolidayMNU"))->trigger();
        editor = openedHolidayEditor();
    }
    ~HolidayFixture()
    {
        if (editor) {
            ui.boxes->answers.push_back(PromptAnswer::No);
            editor->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename W> W* find(const char* name) const
    {
        W* w = editor->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control named %s", name);
        return w;
    }
    QListWidget* list() const { return find<QListWidget>("holidayLST"); }
    QDateEdit* picker() const { return find<QDateEdit>("holidayDTP"); }
    QLineEdit* desc() const { return find<QLineEdit>("descTXT"); }
    void click(const char* button) const { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    QStringList shown() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    void clickEntry(int row) const
    {
        QListWidget* l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    // What the user types replaces the description box.
    void type(const QString& text) const
    {
        desc()->selectAll();
        QTest::keyClicks(desc(), text);
    }
    QByteArray file() const { return ui.folder.read(QStringLiteral("holiday.inf")); }
    // The holiday keys as the scheduler's own loader reads holiday.inf back.
    static QStringList reloadedKeys()
    {
        loadHolidays();
        QStringList keys;
        for (const auto& e : holidayTable())
            keys << e[1];
        return keys;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const ShownBox& box : ui.boxes->shown)
            out << box.text;
        return out;
    }
    bool closeEditor()
    {
        const bool closed = editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
};

} // namespace

class TestHolidayEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void opensWithFileInFileOrderAndNothingSelected()
    {
        HolidayFixture f("01/01/2005-!-New Year's Day\r\n12/25/2004-!-Christmas Day  \r\n");
        QVERIFY(f.editor);
        QVERIFY(f.editor->isVisible());
        QVERIFY(!f.editor->isModal());
        QCOMPARE(f.editor->windowTitle(), QStringLiteral("Holiday Schedule"));
        QCOMPARE(f.shown(),
                 QStringList({entry("01/01/2005", "New Year's Day"), entry("12/25/2004", "Christmas Day  ")}));
        QCOMPARE(f.picker()->date(), QDate(2005, 1, 1));
        QCOMPARE(f.desc()->text(), QStringLiteral("New Year's Day"));
        QVERIFY(f.list()->selectedItems().isEmpty());
        QVERIFY(!f.editor->holidaysChanged());
        QCOMPARE(f.find<QPushButton>("addBTN")->text(), QStringLiteral("Add Date"));
        QCOMPARE(f.find<QPushButton>("delHolidayBTN")->text(), QStringLiteral("Delete Date"));
        QCOMPARE(f.find<QPushButton>("saveBTN")->text(), QStringLiteral("Save Changes"));
        QCOMPARE(f.find<QLabel>("lblHolidayDate")->text(), QStringLiteral("Date (mm/dd/yyyy)"));
        QCOMPARE(f.find<QLabel>("lblHolidayDate")->buddy(), f.picker());
        QCOMPARE(f.find<QLabel>("lblHolidayDesc")->text(), QStringLiteral("Holiday Description"));
        QCOMPARE(f.find<QLabel>("lblHolidayDesc")->buddy(), f.desc());
        // The table is loaded too, sorted by date.
        QCOMPARE(HolidayFixture::reloadedKeys(), QStringList({"20041225", "20050101"}));
    }

    // Every opener fronts the one window; none opens a second one or reloads the list.
    void openersShareOneWindow()
    {
        HolidayFixture f;
        f.type(QStringLiteral("Xmas"));
        f.ui.window->action(QStringLiteral("editHolidayMNU"))->trigger();
        QCOMPARE(openedHolidayEditor(), f.editor.data());
        QPushButton* holidayCMD = f.ui.find<QPushButton>("holidayCMD");
        QVERIFY(holidayCMD);
        holidayCMD->click();
        QCOMPARE(openedHolidayEditor(), f.editor.data());
        QCOMPARE(f.ui.window->findChildren<holidayFRM*>().size(), 1);
        QCOMPARE(f.shown().first(), entry("12/25/2004", "Xmas"));
        f.editor->setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        QVERIFY(frontHolidayEditor()); // the tray's right click
        QCOMPARE(f.editor->windowState(), Qt::WindowMaximized);

        f.ui.boxes->answers.push_back(PromptAnswer::No);
        QVERIFY(f.closeEditor());
        QVERIFY(!f.editor);
        QVERIFY(!frontHolidayEditor());
        // A new opening, here from the settings editor's button, shows the file again: the unsaved
        // edit is gone.
        holidayCMD->click();
        f.editor = openedHolidayEditor();
        QVERIFY(f.editor);
        QVERIFY(f.editor->isVisible());
        QCOMPARE(f.shown().first(), entry("12/25/2004", "Christmas Day"));
    }

    void addSaveSortsWritesAndTakesEffectAtOnce()
    {
        HolidayFixture f;
        QVERIFY(!isHoliday(QDate(2004, 7, 4)));
        f.click("addBTN");
        QVERIFY(f.editor->addingHoliday());
        QCOMPARE(f.picker()->date(), fixtureNow().date());
        QCOMPARE(f.desc()->text(), QString());
        f.picker()->setDate(QDate(2004, 7, 4));
        f.type(QStringLiteral("  Independence Day "));
        // Nothing joins the list before the save.
        QCOMPARE(f.shown(), QStringList({entry("12/25/2004", "Christmas Day"), entry("01/01/2005", "New Year's Day")}));
        f.click("saveBTN");

        QCOMPARE(f.texts(), QStringList{kSaved});
        QCOMPARE(f.ui.boxes->last().icon, PromptIcon::Information);
        QCOMPARE(f.ui.boxes->last().caption, QStringLiteral("Skedo"));
        QCOMPARE(f.shown(), QStringList({entry("07/04/2004", "Independence Day"), entry("12/25/2004", "Christmas Day"),
                                         entry("01/01/2005", "New Year's Day")}));
        QCOMPARE(f.file(), QByteArray("07/04/2004-!-Independence Day\r\n12/25/2004-!-Christmas Day\r\n"
                                      "01/01/2005-!-New Year's Day\r\n"));
        QVERIFY(isHoliday(QDate(2004, 7, 4))); // without a new load
        QVERIFY(!f.editor->addingHoliday());
        QVERIFY(!f.editor->holidaysChanged());
        QVERIFY(!f.ui.folder.exists(QStringLiteral("holiday.inf.tmp")));
        QCOMPARE(HolidayFixture::reloadedKeys(), QStringList({"20040704", "20041225", "20050101"}));
        QVERIFY(f.closeEditor());
        QCOMPARE(f.ui.boxes->shown.size(), 1); // saved: no question
    }

    void selectingAnEntryDropsTheHolidayBeingAdded()
    {
        HolidayFixture f;
        f.click("addBTN");
        f.picker()->setDate(QDate(2004, 7, 4));
        f.type(QStringLiteral("Independence Day"));
        f.clickEntry(1);
        QVERIFY(!f.editor->addingHoliday());
        QCOMPARE(f.picker()->date(), QDate(2005, 1, 1));
        QCOMPARE(f.desc()->text(), QStringLiteral("New Year's Day"));
        f.click("saveBTN");
        QCOMPARE(f.file(), QByteArray("12/25/2004-!-Christmas Day\r\n01/01/2005-!-New Year's Day\r\n"));
        QVERIFY(!isHoliday(QDate(2004, 7, 4)));
    }

    void changingTheSelectedEntryRewritesItAndOnlySaveWrites()
    {
        HolidayFixture f;
        f.clickEntry(1);
        QVERIFY(f.editor->holidaysChanged()); // its date differs from the one shown before
        f.picker()->setDate(QDate(2005, 1, 2));
        QCOMPARE(f.shown().at(1), entry("01/02/2005", "New Year's Day"));
        f.type(QStringLiteral("Day after  "));
        QCOMPARE(f.shown().at(1), entry("01/02/2005", "Day after"));
        QCOMPARE(f.file(), kTwoHolidays);
        QVERIFY(isHoliday(QDate(2005, 1, 1)));
        f.click("saveBTN");
        QCOMPARE(f.file(), QByteArray("12/25/2004-!-Christmas Day\r\n01/02/2005-!-Day after\r\n"));
        QVERIFY(!isHoliday(QDate(2005, 1, 1)));
        QVERIFY(isHoliday(QDate(2005, 1, 2)));
    }

    void withNothingSelectedTheFirstEntryIsEdited()
    {
        HolidayFixture f;
        // The date picker alone rewrites nothing without a selection.
        f.picker()->setDate(QDate(2004, 12, 26));
        QCOMPARE(f.shown().first(), entry("12/25/2004", "Christmas Day"));
        QVERIFY(f.editor->holidaysChanged());
        f.type(QStringLiteral("Boxing Day"));
        QCOMPARE(f.shown(), QStringList({entry("12/26/2004", "Boxing Day"), entry("01/01/2005", "New Year's Day")}));
    }

    void deleteTakesTheSelectedOrTheFirstEntry()
    {
        HolidayFixture f("12/25/2004-!-A\r\n01/01/2005-!-B\r\n07/04/2005-!-C\r\n");
        f.clickEntry(1);
        f.click("delHolidayBTN");
        QCOMPARE(f.shown(), QStringList({entry("12/25/2004", "A"), entry("07/04/2005", "C")}));
        QVERIFY(f.list()->selectedItems().isEmpty());
        QCOMPARE(f.picker()->date(), QDate(2005, 1, 1)); // picker and box keep their values
        QCOMPARE(f.desc()->text(), QStringLiteral("B"));
        QCOMPARE(f.file(), QByteArray("12/25/2004-!-A\r\n01/01/2005-!-B\r\n07/04/2005-!-C\r\n"));
        f.click("delHolidayBTN");
        QCOMPARE(f.shown(), QStringList({entry("07/04/2005", "C")}));
        f.click("saveBTN");
        QCOMPARE(f.file(), QByteArray("07/04/2005-!-C\r\n"));
        QVERIFY(!isHoliday(QDate(2004, 12, 25)));
        QVERIFY(!isHoliday(QDate(2005, 1, 1)));
        f.click("delHolidayBTN");
        f.click("delHolidayBTN"); // an empty list deletes nothing
        QCOMPARE(f.shown(), QStringList());
        f.desc()->setText(QStringLiteral("keeps the save going"));
        f.click("saveBTN");
        QCOMPARE(f.file(), QByteArray());
        QCOMPARE(HolidayFixture::reloadedKeys(), QStringList());
    }

    void blankDescriptionIsRefusedAndNotAskedAgain()
    {
        HolidayFixture f;
        f.click("addBTN");
        f.type(QStringLiteral("   "));
        f.click("saveBTN");
        QCOMPARE(f.texts(), QStringList{kBlank});
        QCOMPARE(f.ui.boxes->last().icon, PromptIcon::Exclamation);
        QCOMPARE(f.file(), kTwoHolidays);
        QVERIFY(!f.editor->holidaysChanged());
        QVERIFY(f.closeEditor());
        QCOMPARE(f.texts(), QStringList{kBlank});
    }

    void closingWithUnsavedEdits_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addColumn<bool>("newYearsAfter");
        QTest::newRow("Yes saves") << PromptAnswer::Yes << QByteArray("12/25/2004-!-Christmas Day\r\n") << false;
        QTest::newRow("No discards") << PromptAnswer::No << kTwoHolidays << true;
    }
    void closingWithUnsavedEdits()
    {
        QFETCH(PromptAnswer, answer);
        QFETCH(QByteArray, fileAfter);
        QFETCH(bool, newYearsAfter);
        HolidayFixture f;
        f.clickEntry(1);
        f.click("delHolidayBTN");
        f.ui.boxes->answers.push_back(answer);
        QVERIFY(f.closeEditor());
        QVERIFY(!f.editor);
        QCOMPARE(f.ui.boxes->shown.first().text, kSaveQuestion);
        QCOMPARE(f.ui.boxes->shown.first().buttons, PromptButtons::YesNo);
        QCOMPARE(f.ui.boxes->shown.first().icon, PromptIcon::Question);
        QCOMPARE(f.ui.boxes->unexpected, 0);
        QCOMPARE(f.file(), fileAfter);
        QCOMPARE(isHoliday(QDate(2005, 1, 1)), newYearsAfter);
    }

    // The program closing its windows asks the same question.
    void closedByTheProgramAsksToo()
    {
        HolidayFixture f;
        f.type(QStringLiteral("Xmas"));
        f.ui.boxes->answers.push_back(PromptAnswer::Yes);
        closeHolidayEditor();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.editor);
        QCOMPARE(f.texts(), QStringList({kSaveQuestion, kSaved}));
        QCOMPARE(f.file(), QByteArray("12/25/2004-!-Xmas\r\n01/01/2005-!-New Year's Day\r\n"));
        closeHolidayEditor(); // none open: nothing
    }

    void closingWithYesAndABlankDescriptionClosesUnsaved()
    {
        HolidayFixture f;
        f.click("addBTN");
        f.ui.boxes->answers.push_back(PromptAnswer::Yes);
        QVERIFY(f.closeEditor());
        QVERIFY(!f.editor);
        QCOMPARE(f.texts(), QStringList({kSaveQuestion, kBlank}));
        QCOMPARE(f.file(), kTwoHolidays);
    }

    // Only an actual change of the date marks the list: selecting the entry already shown does not.
    void clickingTheShownEntryAsksNothing()
    {
        HolidayFixture f;
        f.clickEntry(0);
        QVERIFY(!f.editor->holidaysChanged());
        QVERIFY(f.closeEditor());
        QVERIFY(f.ui.boxes->shown.isEmpty());
    }

    void unwritableEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("message");
        QTest::newRow("date without leading zeros")
            << entry("1/5/2005", "Party")
            << QStringLiteral("The holiday \"1/5/2005 - Party\" cannot be saved: its date must be a real date written "
                              "as mm/dd/yyyy. Please correct the date and then try again.");
        QTest::newRow("no such day") << entry("02/30/2005", "Party")
                                     << QStringLiteral("The holiday \"02/30/2005 - Party\" cannot be saved: its date "
                                                       "must be a real date written as mm/dd/yyyy. Please correct the "
                                                       "date and then try again.");
        QTest::newRow("separator in the description")
            << entry("02/03/2005", "Party-!-Time")
            << QStringLiteral("The holiday \"02/03/2005 - Party-!-Time\" cannot be saved: a description cannot "
                              "contain \"-!-\" or a line break. Please change the description and then try again.");
    }
    void unwritableEntriesAreRefused()
    {
        QFETCH(QString, bad);
        QFETCH(QString, message);
        HolidayFixture f;
        f.editor->showHolidayList({entry("12/25/2004", "Christmas Day"), bad});
        f.click("saveBTN");
        QCOMPARE(f.texts(), QStringList{message});
        QCOMPARE(f.file(), kTwoHolidays);
        QCOMPARE(HolidayFixture::reloadedKeys(), QStringList({"20041225", "20050101"}));
        QVERIFY(f.editor->holidaysChanged()); // still unsaved: closing asks
    }

    void separatorTypedIntoANewHolidayIsRefused()
    {
        HolidayFixture f;
        f.click("addBTN");
        f.type(QStringLiteral("A-!-B"));
        f.click("saveBTN");
        QCOMPARE(f.file(), kTwoHolidays);
        QVERIFY(f.editor->addingHoliday()); // the holiday being added is kept for a correction
        f.type(QStringLiteral("A and B"));
        f.click("saveBTN");
        QCOMPARE(f.texts().last(), kSaved);
        QVERIFY(f.file().startsWith("03/10/2026-!-A and B\r\n") || f.file().endsWith("03/10/2026-!-A and B\r\n"));
    }

    void aFolderThatCannotBeWrittenKeepsFileTableAndEdits()
    {
        HolidayFixture f;
        f.clickEntry(1);
        f.click("delHolidayBTN");
        f.ui.folder.write(QStringLiteral("plain"), "not a folder");
        const QByteArray dataFolder = qgetenv("SKEDO_DIR");
        qputenv("SKEDO_DIR", QFile::encodeName(f.ui.folder.file(QStringLiteral("plain"))));
        f.click("saveBTN");
        qputenv("SKEDO_DIR", dataFolder);
        QCOMPARE(f.ui.boxes->last().icon, PromptIcon::Critical);
        QVERIFY(f.ui.boxes->last().text.startsWith(QStringLiteral("Your holiday settings could not be saved to ")));
        QVERIFY(isHoliday(QDate(2005, 1, 1)));
        QCOMPARE(f.shown(), QStringList({entry("12/25/2004", "Christmas Day")}));
        QVERIFY(f.editor->holidaysChanged());
        f.click("saveBTN");
        QCOMPARE(f.file(), QByteArray("12/25/2004-!-Christmas Day\r\n"));
    }

    // The wizard's schedule page hides itself, and the editor shows it again when it closes, above
    // the modal wizard and usable.
    void openedFromTheWizardPage()
    {
        HolidayFixture f;
        f.ui.boxes->answers.push_back(PromptAnswer::No);
        QVERIFY(f.closeEditor());

        QDialog page(f.ui.window.get());
        page.setWindowModality(Qt::ApplicationModal);
        page.show();
        QVERIFY(QApplication::activeModalWidget() == &page);
        page.hide();
        int shownAgain = 0;
        openHolidayEditor(f.ui.window.get(), [&] {
            page.show();
            ++shownAgain;
        });
        f.editor = openedHolidayEditor();
        QVERIFY(f.editor && f.editor->isVisible());
        QCOMPARE(shownAgain, 0);
        QVERIFY(f.closeEditor());
        QCOMPARE(shownAgain, 1);
        QVERIFY(page.isVisible());

        // Over a modal window that stays shown, the editor becomes modal itself so it can be used.
        openHolidayEditor(f.ui.window.get(), [&] { ++shownAgain; });
        f.editor = openedHolidayEditor();
        QCOMPARE(f.editor->windowModality(), Qt::ApplicationModal);
        QCOMPARE(QApplication::activeModalWidget(), f.editor.data());
        QVERIFY(f.closeEditor());
        QCOMPARE(shownAgain, 2);
    }
};

QTEST_MAIN(TestHolidayEditor)
#include "test_holiday_editor.moc"
