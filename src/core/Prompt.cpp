// The prompt registry and the headless prompt used before any window exists.
#include "core/Prompt.h"

#include <cstdio>

namespace skedo {
namespace {

class HeadlessPrompt final : public Prompt {
public:
    PromptAnswer ask(PromptIcon icon, PromptButtons buttons, const QString& caption, const QString& text) override
    {
        const PromptAnswer answer = firstAnswer(buttons);
        std::fprintf(stderr, "skedo: [%s] %s: %s -> %s\n", qPrintable(iconName(icon)), qPrintable(caption),
                     qPrintable(text), qPrintable(answerName(answer)));
        return answer;
    }
    std::optional<QString> input(const QString& caption, const QString& label, const QString&) override
    {
        std::fprintf(stderr, "skedo: %s: %s -> cancelled\n", qPrintable(caption), qPrintable(label));
        return std::nullopt;
    }
    QString chooseFile(const QString&, const QString&, const QString&) override { return {}; }

private:
    static PromptAnswer firstAnswer(PromptButtons buttons)
    {
        switch (buttons) {
        case PromptButtons::Ok:
        case PromptButtons::OkCancel:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel:
            return PromptAnswer::Yes;
        case PromptButtons::RetryCancel:
            return PromptAnswer::Cancel;
        case PromptButtons::AbortRetryIgnore:
            return PromptAnswer::Ignore;
        }
        return PromptAnswer::Ok;
    }
};

HeadlessPrompt& headless()
{
    static HeadlessPrompt instance;
    return instance;
}

Prompt* installedPrompt = nullptr;

} // namespace

Prompt& prompt()
{
    return installedPrompt ? *installedPrompt : headless();
}

void setPrompt(Prompt* installed)
{
    installedPrompt = installed;
}

void tell(PromptIcon icon, const QString& caption, const QString& text)
{
    prompt().ask(icon, PromptButtons::Ok, caption, text);
}

QString iconName(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None:
        return QStringLiteral("None");
    case PromptIcon::Information:
        return QStringLiteral("Information");
    case PromptIcon::Question:
        return QStringLiteral("Question");
    case PromptIcon::Exclamation:
        return QStringLiteral("Exclamation");
    case PromptIcon::Critical:
        return QStringLiteral("Critical");
    }
    return {};
}

QString answerName(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Ok:
        return QStringLiteral("Ok");
    case PromptAnswer::Cancel:
        return QStringLiteral("Cancel");
    case PromptAnswer::Yes:
        return QStringLiteral("Yes");
    case PromptAnswer::No:
        return QStringLiteral("No");
    case PromptAnswer::Retry:
        return QStringLiteral("Retry");
    case PromptAnswer::Abort:
        return QStringLiteral("Abort");
    case PromptAnswer::Ignore:
        return QStringLiteral("Ignore");
    }
    return {};
}

} // namespace skedo
