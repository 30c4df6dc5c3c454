// The prompt a change from outside the window runs under: its questions are answered Yes (the
// caller asked for the change), and what the store would have shown is kept as the answer's text.
#pragma once

#include "core/Prompt.h"

#include <QStringList>

namespace skedo {

// Installed for its lifetime; the prompt installed before comes back at its end.
class AnsweringPrompt : public Prompt {
public:
    AnsweringPrompt();
    ~AnsweringPrompt() override;
    AnsweringPrompt(const AnsweringPrompt&) = delete;
    AnsweringPrompt& operator=(const AnsweringPrompt&) = delete;

    PromptAnswer ask(PromptIcon icon, PromptButtons buttons, const QString& caption, const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& label, const QString& defaultText) override;
    QString chooseFile(const QString& caption, const QString& folder, const QString& filter) override;

    // The texts of the boxes that were not questions, in order.
    const QStringList& told() const { return told_; }
    QString lastTold() const { return told_.value(told_.size() - 1); }

private:
    Prompt* before_;
    QStringList told_;
};

} // namespace skedo
