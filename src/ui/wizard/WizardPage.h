// What every New Task wizard page shares: its buttons, its page flags and the exit question.
#pragma once

#include <QDialog>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace skedo {

class WizardPage : public QDialog {
    Q_OBJECT
public:
    // How a page ended: the user confirmed the exit question, or the page moved on.
    enum class Outcome { Cancelled, Back, Next };

    WizardPage(const char* windowName, const QString& caption, bool hasBack, QWidget* parent);

    // The page opening: fills the controls from NewTaskRecord and sets pageReady at its end.
    virtual void openPage() = 0;

    Outcome outcome() const { return outcome_; }
    bool pageReady() const { return pageReady_; }
    bool movingOn() const { return movingOn_; }

    // Hiding a page while a check or the holiday editor runs, without closing it.
    void hideAway();
    void showAgain();
    bool hiddenAway() const { return hiddenAway_; }
    // How often the page was hidden away: an exec that ends without a close or a hide was ended
    // from outside (the program is quitting).
    int timesHidden() const { return timesHidden_; }
    // The page closed for good (moved on or cancelled), rather than being hidden away.
    bool closed() const { return closed_; }

    // Closes the page without the exit question and ends the wizard (the record is discarded).
    void abandon();

    // Every page's width and height, so that all five share one size; a page whose controls need
    // more (large fonts) grows to fit instead of clipping them.
    static QSize pageSize();
    void settleSize();

    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    void shownAgain();

protected:
    // The page's own content goes here, above the button row.
    QVBoxLayout* body() const { return body_; }
    void setPageReady() { pageReady_ = true; }

    // Sets movingOn and closes the page towards the previous or the next one.
    void moveOn(Outcome direction);

    virtual void nextClicked() = 0;
    virtual void backClicked() { moveOn(Outcome::Back); }
    // Runs once when the page closes, after movingOn and pageReady were cleared.
    virtual void pageClosed() {}

    // Cancel, Escape and the close box: the exit question unless the page is moving on.
    void reject() override;

private:
    void finish(Outcome outcome);

    QVBoxLayout* body_ = nullptr;
    Outcome outcome_ = Outcome::Cancelled;
    bool movingOn_ = false;
    bool pageReady_ = false;
    bool hiddenAway_ = false;
    bool closed_ = false;
    int timesHidden_ = 0;
};

// A text box that keeps at most limit characters, cutting what is typed or pasted beyond.
void limitPlainText(QPlainTextEdit* box, int limit);

// A check box or option and its state as a record byte.
quint8 recordFlag(const QCheckBox* box);

// A control with its design name as object name.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A list of the numbers 1 to last, showing the first.
void fillNumbers(QComboBox* list, int last);

} // namespace skedo
