// Questions answered Yes, messages kept: the store's operations run unattended.
#include "bus/AnsweringPrompt.h"

namespace skedo {

AnsweringPrompt::AnsweringPrompt() : before_(&prompt())
{
    setPrompt(this);
}

AnsweringPrompt::~AnsweringPrompt()
{
    setPrompt(before_);
}

PromptAnswer AnsweringPrompt::ask(PromptIcon, PromptButtons buttons, const QString&, const QString& text)
{
    switch (buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    case PromptButtons::RetryCancel:
        told_ << text;
        return PromptAnswer::Cancel;
    case PromptButtons::OkCancel:
    case PromptButtons::AbortRetryIgnore:
    case PromptButtons::Ok:
        break;
    }
    told_ << text;
    return PromptAnswer::Ok;
}

std::optional<QString> AnsweringPrompt::input(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

QString AnsweringPrompt::chooseFile(const QString&, const QString&, const QString&)
{
    return {};
}

} // namespace skedo
