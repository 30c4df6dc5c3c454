// The scripted test prompt.
#include "ScriptedPrompt.h"

namespace skedo::test {

ScriptedPrompt::ScriptedPrompt()
{
    setPrompt(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    setPrompt(nullptr);
}

PromptAnswer ScriptedPrompt::ask(PromptIcon icon, PromptButtons buttons, const QString& caption, const QString& text)
{
    shown.append({QStringLiteral("ask"), icon, buttons, caption, text});
    if (!answers.empty()) {
        const PromptAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    if (buttons == PromptButtons::Ok)
        return PromptAnswer::Ok;
    ++unexpected;
    return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

std::optional<QString> ScriptedPrompt::input(const QString& caption, const QString& label, const QString&)
{
    shown.append({QStringLiteral("input"), PromptIcon::None, PromptButtons::OkCancel, caption, label});
    if (inputs.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    auto answer = inputs.front();
    inputs.pop_front();
    return answer;
}

QString ScriptedPrompt::chooseFile(const QString& caption, const QString&, const QString&)
{
    shown.append({QStringLiteral("file"), PromptIcon::None, PromptButtons::OkCancel, caption, QString()});
    if (files.empty()) {
        ++unexpected;
        return {};
    }
    QString answer = files.front();
    files.pop_front();
    return answer;
}

} // namespace skedo::test
