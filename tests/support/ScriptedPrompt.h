// A prompt for tests: answers from a script and records every box it was shown.
#pragma once

#include "core/Prompt.h"

#include <QList>
#include <QString>
#include <deque>

namespace skedo::test {

struct ShownBox {
    QString kind; // "ask", "input" or "file"
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    QString caption;
    QString text;
};

class ScriptedPrompt final : public Prompt {
public:
    ScriptedPrompt();           // installs itself
    ~ScriptedPrompt() override; // restores the headless prompt

    // Answers for ask(), taken in order; when none is left an Ok box gets Ok and anything else
    // is recorded as unexpected and answered Cancel (or No for a Yes/No box).
    std::deque<PromptAnswer> answers;
    // Answers for input(); std::nullopt stands for Cancel.
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;

    QList<ShownBox> shown;
    int unexpected = 0;

    PromptAnswer ask(PromptIcon icon, PromptButtons buttons, const QString& caption, const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& label, const QString& defaultText) override;
    QString chooseFile(const QString& caption, const QString& folder, const QString& filter) override;

    const ShownBox& last() const { return shown.last(); }
};

} // namespace skedo::test
