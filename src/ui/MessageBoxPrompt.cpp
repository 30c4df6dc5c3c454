// Message, input and file boxes of the windows.
#include "ui/MessageBoxPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace skedo {
namespace {

QWidget* boxParent()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon messageBoxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Exclamation:
        return QMessageBox::Warning;
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The buttons of a set in their order; the first is the default button.
QList<QMessageBox::StandardButton> messageBoxButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return {QMessageBox::Ok};
    case PromptButtons::OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case PromptButtons::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case PromptButtons::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case PromptButtons::RetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    case PromptButtons::AbortRetryIgnore:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    }
    return {QMessageBox::Ok};
}

PromptAnswer promptAnswer(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    case QMessageBox::Abort:
        return PromptAnswer::Abort;
    case QMessageBox::Ignore:
        return PromptAnswer::Ignore;
    default:
        return PromptAnswer::Cancel;
    }
}

} // namespace

QString qtFileFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

PromptAnswer MessageBoxPrompt::ask(PromptIcon icon, PromptButtons buttons, const QString& caption, const QString& text)
{
    QMessageBox box(messageBoxIcon(icon), caption, text, QMessageBox::NoButton, boxParent());
    const QList<QMessageBox::StandardButton> list = messageBoxButtons(buttons);
    for (QMessageBox::StandardButton b : list)
        box.addButton(b);
    box.setDefaultButton(list.first());
    // Escape answers Cancel where there is one, OK on a lone OK box, and nothing otherwise.
    if (list.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (list.size() == 1)
        box.setEscapeButton(list.first());
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return list.contains(QMessageBox::Cancel) ? PromptAnswer::Cancel : promptAnswer(list.last());
    return promptAnswer(box.standardButton(clicked));
}

std::optional<QString> MessageBoxPrompt::input(const QString& caption, const QString& label, const QString& defaultText)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(boxParent(), caption, label, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QString MessageBoxPrompt::chooseFile(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(boxParent(), caption, folder, qtFileFilter(filter));
}

void installMessageBoxPrompt()
{
    static MessageBoxPrompt instance;
    setPrompt(&instance);
}

} // namespace skedo
