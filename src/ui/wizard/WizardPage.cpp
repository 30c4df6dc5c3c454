// The page frame of the New Task wizard: the button row, Enter and Escape, and closing a page.
#include "ui/wizard/WizardPage.h"

#include "core/Prompt.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace skedo {

WizardPage::WizardPage(const char* windowName, const QString& caption, bool hasBack, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(windowName));
    setWindowTitle(caption);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* outer = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    outer->addLayout(body_, 1);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    outer->addWidget(rule);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdBack = new QPushButton(tr("< Back"));
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setVisible(hasBack);
    cmdNext = new QPushButton(tr("Next >"));
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdCancel = new QPushButton(tr("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter is Next wherever the focus is (but in a multi-line box); Escape is Cancel.
    for (QPushButton* b : {cmdBack, cmdNext, cmdCancel})
        b->setAutoDefault(false);
    cmdNext->setDefault(true);
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addSpacing(12);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);

    connect(cmdNext, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { backClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, &WizardPage::reject);

    setFixedSize(pageSize());
}

void WizardPage::settleSize()
{
    setFixedSize(pageSize().expandedTo(layout()->totalMinimumSize()));
}

QSize WizardPage::pageSize()
{
    return {620, 500};
}

void WizardPage::moveOn(Outcome direction)
{
    movingOn_ = true;
    finish(direction);
}

void WizardPage::reject()
{
    if (!movingOn_) {
        const PromptAnswer answer = prompt().ask(PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
                                                 tr("Are you sure you wish to exit the New Task Wizard?"));
        if (answer != PromptAnswer::Yes)
            return;
        cancelNewTaskWizard();
    }
    finish(movingOn_ ? outcome_ : Outcome::Cancelled);
}

void WizardPage::abandon()
{
    cancelNewTaskWizard();
    finish(Outcome::Cancelled);
}

void WizardPage::finish(Outcome outcome)
{
    outcome_ = outcome;
    movingOn_ = false;
    pageReady_ = false;
    hiddenAway_ = false;
    closed_ = true;
    pageClosed();
    done(outcome == Outcome::Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void WizardPage::hideAway()
{
    hiddenAway_ = true;
    ++timesHidden_;
    hide();
}

void WizardPage::showAgain()
{
    if (!hiddenAway_)
        return;
    hiddenAway_ = false;
    emit shownAgain();
}

void limitPlainText(QPlainTextEdit* box, int limit)
{
    const QString text = box->toPlainText();
    if (text.size() <= limit)
        return;
    const QSignalBlocker block(box);
    box->setPlainText(text.left(limit));
    box->moveCursor(QTextCursor::End);
}

quint8 recordFlag(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

void fillNumbers(QComboBox* list, int last)
{
    for (int i = 1; i <= last; ++i)
        list->addItem(QString::number(i));
    list->setCurrentIndex(0);
}

} // namespace skedo
