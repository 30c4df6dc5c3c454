// The window prompt: QMessageBox, QInputDialog and QFileDialog behind the prompt interface.
#pragma once

#include "core/Prompt.h"

#include <QMessageBox>

namespace skedo {

class MessageBoxPrompt final : public Prompt {
public:
    PromptAnswer ask(PromptIcon icon, PromptButtons buttons, const QString& caption, const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& label, const QString& defaultText) override;
    // filter: Qt's form ("Programs (*.sh);;All files (*)") or pairs joined by "|" ("Programs|*.sh|All|*").
    QString chooseFile(const QString& caption, const QString& folder, const QString& filter) override;
};

// Installs one process-wide MessageBoxPrompt (the windows call this once at start).
void installMessageBoxPrompt();

QMessageBox::Icon messageBoxIcon(PromptIcon icon);
// The buttons of a set in their order; the first is the default button.
QList<QMessageBox::StandardButton> messageBoxButtons(PromptButtons buttons);
PromptAnswer promptAnswer(QMessageBox::StandardButton button);
QString qtFileFilter(const QString& filter);

} // namespace skedo
