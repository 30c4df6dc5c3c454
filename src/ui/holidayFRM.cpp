// holidayFRM: opening, selecting, editing, adding, deleting and saving holidays, and the close question.
#include "ui/holidayFRM.h"

#include "core/Blanks.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "engine/HolidaySave.h"
#include "engine/Holidays.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace skedo {
namespace {

const QString kDateForm = QStringLiteral("MM/dd/yyyy");
constexpr QChar kTab = QLatin1Char('\t');

QPointer<holidayFRM>& theEditor()
{
    static QPointer<holidayFRM> editor;
    return editor;
}

QString trimmed(QStringView text)
{
    return trimBlanks(text).toString();
}

// An entry as the user reads it in a message: the date, a dash, the description.
QString readable(const QString& entry)
{
    QString text = trimmed(entry);
    text.replace(kTab, QStringLiteral(" - "));
    return text;
}

} // namespace

holidayFRM::holidayFRM(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("holidayFRM"));
    setWindowTitle(tr("Holiday Schedule"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the editor while the main window waits in the tray must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    holidayLST = new QListWidget;
    holidayLST->setObjectName(QStringLiteral("holidayLST"));
    holidayLST->setAccessibleName(tr("Holidays"));
    holidayLST->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* dateLabel = new QLabel(tr("Date (mm/dd/yyyy)"));
    dateLabel->setObjectName(QStringLiteral("lblHolidayDate"));
    holidayDTP = new QDateEdit;
    holidayDTP->setObjectName(QStringLiteral("holidayDTP"));
    holidayDTP->setDisplayFormat(kDateForm);
    holidayDTP->setCalendarPopup(true);
    holidayDTP->setDate(now().date());
    dateLabel->setBuddy(holidayDTP);

    auto* descLabel = new QLabel(tr("Holiday Description"));
    descLabel->setObjectName(QStringLiteral("lblHolidayDesc"));
    descTXT = new QLineEdit;
    descTXT->setObjectName(QStringLiteral("descTXT"));
    descLabel->setBuddy(descTXT);

    addBTN = new QPushButton(tr("Add Date"));
    addBTN->setObjectName(QStringLiteral("addBTN"));
    delHolidayBTN = new QPushButton(tr("Delete Date"));
    delHolidayBTN->setObjectName(QStringLiteral("delHolidayBTN"));
    saveBTN = new QPushButton(tr("Save Changes"));
    saveBTN->setObjectName(QStringLiteral("saveBTN"));

    auto* fields = new QGridLayout;
    fields->addWidget(dateLabel, 0, 0);
    fields->addWidget(descLabel, 0, 1);
    fields->addWidget(holidayDTP, 1, 0);
    fields->addWidget(descTXT, 1, 1);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addBTN);
    buttons->addWidget(delHolidayBTN);
    buttons->addStretch();
    buttons->addWidget(saveBTN);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(holidayLST, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    setTabOrder(holidayLST, holidayDTP);
    setTabOrder(holidayDTP, descTXT);
    setTabOrder(descTXT, addBTN);
    setTabOrder(addBTN, delHolidayBTN);
    setTabOrder(delHolidayBTN, saveBTN);

    connect(holidayLST, &QListWidget::itemSelectionChanged, this, &holidayFRM::entrySelected);
    // A click on the entry that is already selected selects it anew (dropping a holiday being added).
    connect(holidayLST, &QListWidget::itemClicked, this, &holidayFRM::entrySelected);
    connect(holidayDTP, &QDateEdit::dateChanged, this, &holidayFRM::dateChanged);
    connect(descTXT, &QLineEdit::textChanged, this, &holidayFRM::descriptionChanged);
    connect(descTXT, &QLineEdit::textEdited, this, [this] { holidaysChanged_ = true; });
    connect(addBTN, &QPushButton::clicked, this, &holidayFRM::addDate);
    connect(delHolidayBTN, &QPushButton::clicked, this, &holidayFRM::deleteDate);
    connect(saveBTN, &QPushButton::clicked, this, &holidayFRM::saveChanges);

    connect(&hooks(), &WindowHooks::showHolidayList, this, &holidayFRM::showHolidayList);
    opening();
    placeWindow(this, QStringLiteral("holidayFRM"), sizeHint().expandedTo(QSize(460, 340)));
}

holidayFRM::~holidayFRM()
{
    QObject::disconnect(&hooks(), &WindowHooks::showHolidayList, this, nullptr);
}

void holidayFRM::opening()
{
    loadHolidays();
    if (holidayLST->count() > 0) {
        const QString first = holidayLST->item(0)->text();
        holidayDTP->setDate(QDate::fromString(first.left(10), kDateForm));
        descTXT->setText(first.mid(11));
    }
    holidaysChanged_ = false;
}

void holidayFRM::refill(const QStringList& texts)
{
    refilling_ = true;
    holidayLST->clear();
    holidayLST->addItems(texts);
    holidayLST->clearSelection();
    refilling_ = false;
}

void holidayFRM::showHolidayList(const QStringList& texts)
{
    refill(texts);
}

int holidayFRM::selectedRow() const
{
    const QList<QListWidgetItem*> selected = holidayLST->selectedItems();
    return selected.isEmpty() ? -1 : holidayLST->row(selected.first());
}

QStringList holidayFRM::entries() const
{
    QStringList texts;
    for (int i = 0; i < holidayLST->count(); ++i)
        texts << holidayLST->item(i)->text();
    return texts;
}

QString holidayFRM::shownEntry() const
{
    return holidayDTP->date().toString(kDateForm) + kTab + trimmed(descTXT->text());
}

void holidayFRM::rewriteEntry(int row)
{
    if (QListWidgetItem* item = holidayLST->item(row))
        item->setText(shownEntry());
}

void holidayFRM::entrySelected()
{
    const int row = selectedRow();
    if (refilling_ || row < 0)
        return;
    addingHoliday_ = false;
    const QString entry = trimmed(holidayLST->item(row)->text());
    const qsizetype tab = entry.indexOf(kTab);
    // Both changes run their handlers, which write the same values back into the entry.
    holidayDTP->setDate(QDate::fromString(entry.left(tab), kDateForm));
    descTXT->setText(tab < 0 ? QString() : trimmed(QStringView(entry).mid(tab + 1)));
}

void holidayFRM::dateChanged()
{
    holidaysChanged_ = true;
    if (addingHoliday_)
        return;
    const int row = selectedRow();
    if (row >= 0)
        rewriteEntry(row);
}

void holidayFRM::descriptionChanged()
{
    // The key press that caused the change marks the list as changed; a change made by the
    // program does not.
    if (addingHoliday_ || holidayLST->count() == 0)
        return;
    const int row = selectedRow();
    rewriteEntry(row >= 0 ? row : 0);
}

void holidayFRM::addDate()
{
    addingHoliday_ = true;
    holidayDTP->setDate(now().date());
    descTXT->clear();
    holidaysChanged_ = true;
    descTXT->setFocus();
}

void holidayFRM::deleteDate()
{
    holidaysChanged_ = true;
    if (holidayLST->count() == 0)
        return;
    const int row = selectedRow();
    QStringList kept = entries();
    kept.removeAt(row >= 0 ? row : 0);
    kept.removeAll(QString());
    refill(kept);
}

bool holidayFRM::refuseUnwritable(const QStringList& texts)
{
    const HolidayEntryCheck check = checkHolidayEntries(texts);
    switch (check.fault) {
    case HolidayEntryFault::None:
        return false;
    case HolidayEntryFault::BadDate:
        tell(PromptIcon::Exclamation, kProgramTitle,
             tr("The holiday \"%1\" cannot be saved: its date must be a real date written as mm/dd/yyyy. "
                "Please correct the date and then try again.")
                 .arg(readable(check.entry)));
        return true;
    case HolidayEntryFault::BadDescription:
        tell(PromptIcon::Exclamation, kProgramTitle,
             tr("The holiday \"%1\" cannot be saved: a description cannot contain \"-!-\" or a line break. "
                "Please change the description and then try again.")
                 .arg(readable(check.entry)));
        return true;
    }
    return true;
}

void holidayFRM::saveChanges()
{
    holidaysChanged_ = false;
    if (trimmed(descTXT->text()).isEmpty()) {
        tell(PromptIcon::Exclamation, kProgramTitle,
             tr("The description field cannot be blank. Please enter in a valid description and then try again."));
        return;
    }
    QStringList texts = entries();
    if (addingHoliday_)
        texts << shownEntry();
    // A list the file cannot hold is refused whole and stays in the window, still unsaved.
    if (refuseUnwritable(texts)) {
        holidaysChanged_ = true;
        return;
    }
    const PairTable sorted = sortedHolidayEntries(texts);
    if (!saveHolidayEntries(sorted)) {
        holidaysChanged_ = true;
        tell(PromptIcon::Critical, kProgramTitle,
             tr("Your holiday settings could not be saved to %1. Please make sure that the folder can be "
                "written to and then try again.")
                 .arg(holidayFilePath()));
        return;
    }
    addingHoliday_ = false;
    QStringList shown;
    for (const auto& entry : sorted)
        shown << entry[0];
    refill(shown);
    tell(PromptIcon::Information, kProgramTitle, tr("Your holiday settings have been saved."));
}

void holidayFRM::addWhenClosed(std::function<void()> action)
{
    if (action)
        whenClosed_.push_back(std::move(action));
}

void holidayFRM::closeEvent(QCloseEvent* event)
{
    if (holidaysChanged_) {
        const PromptAnswer answer = prompt().ask(PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
                                                 tr("Would you like to save your changes?"));
        if (answer == PromptAnswer::Yes)
            saveChanges();
        holidaysChanged_ = false;
    }
    const auto actions = std::move(whenClosed_);
    whenClosed_.clear();
    for (const auto& action : actions)
        action();
    // The question offers no way to stay: the window closes in every case. An opener called before
    // the deferred delete makes a new window instead of showing this one again.
    if (theEditor() == this)
        theEditor().clear();
    event->accept();
}

void openHolidayEditor(QWidget* owner, std::function<void()> whenClosed)
{
    QPointer<holidayFRM>& editor = theEditor();
    if (!editor)
        editor = new holidayFRM(owner);
    // Opened above a modal window (the wizard), the editor must take the input itself, or that
    // window would block it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != editor && editor->windowModality() != Qt::ApplicationModal) {
        editor->hide();
        editor->setWindowModality(Qt::ApplicationModal);
    }
    editor->addWhenClosed(std::move(whenClosed));
    editor->show();
    editor->raise();
    editor->activateWindow();
}

bool frontHolidayEditor()
{
    holidayFRM* editor = theEditor();
    if (!editor || !editor->isVisible())
        return false;
    // Back from minimised, keeping a maximised window maximised.
    editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
    editor->raise();
    editor->activateWindow();
    return true;
}

holidayFRM* openedHolidayEditor()
{
    return theEditor();
}

void closeHolidayEditor()
{
    if (holidayFRM* editor = theEditor())
        editor->close();
}

} // namespace skedo
