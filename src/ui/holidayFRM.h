// The holiday editor holidayFRM: the list of holiday.inf, edited in the window until it is saved.
#pragma once

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace skedo {

class holidayFRM final : public QWidget {
    Q_OBJECT
public:
    // Fills the showHolidayList hook and loads holiday.inf into the list.
    explicit holidayFRM(QWidget* owner = nullptr);
    ~holidayFRM() override;

    bool holidaysChanged() const { return holidaysChanged_; }
    bool addingHoliday() const { return addingHoliday_; }

    // The showHolidayList hook: the list becomes the texts, in the order given.
    void showHolidayList(const QStringList& texts);
    // Runs once when the window closes, after the unsaved-changes question.
    void addWhenClosed(std::function<void()> action);

    void addDate();
    void deleteDate();
    void saveChanges();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void opening();
    void entrySelected();
    void dateChanged();
    void descriptionChanged();
    // The selected entry's row; -1 when no entry is selected.
    int selectedRow() const;
    // The picker's date, a tab and the trimmed description: what an edit writes into an entry.
    QString shownEntry() const;
    void rewriteEntry(int row);
    void refill(const QStringList& texts);
    QStringList entries() const;
    bool refuseUnwritable(const QStringList& texts);

    QListWidget* holidayLST = nullptr;
    QDateEdit* holidayDTP = nullptr;
    QLineEdit* descTXT = nullptr;
    QPushButton* addBTN = nullptr;
    QPushButton* delHolidayBTN = nullptr;
    QPushButton* saveBTN = nullptr;
    bool holidaysChanged_ = false;
    bool addingHoliday_ = false;
    bool refilling_ = false; // the list is rebuilt by the program; its selection signals mean nothing
    std::vector<std::function<void()>> whenClosed_;
};

// The one holiday editor, shown non-modally; a second call fronts the open window instead of
// opening another. whenClosed runs when that window closes (the wizard's schedule page shows
// itself again there). The window belongs to owner, usually the main window.
void openHolidayEditor(QWidget* owner, std::function<void()> whenClosed = {});
// Raises and activates the editor when it is shown; false when it is not.
bool frontHolidayEditor();
// The open editor, or nullptr.
holidayFRM* openedHolidayEditor();
// Closes the open editor through its close path (the unsaved-changes question included), for the
// program closing its windows; nothing when none is open.
void closeHolidayEditor();

} // namespace skedo
