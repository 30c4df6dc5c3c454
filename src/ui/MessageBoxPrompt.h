// The window prompt: QMessageBox, QInputDialog and QFileDialog behind the prompt interface.
#pragma once

#include "core/Prompt.h"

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

// A filter of either form in Qt's form.
QString qtFileFilter(const QString& filter);

} // namespace skedo
