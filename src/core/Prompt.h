// The one interface through which every layer shows message boxes, input boxes and file dialogs.
#pragma once

#include <QString>
#include <optional>

namespace skedo {

enum class PromptIcon { None, Information, Question, Exclamation, Critical };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The caption of every box whose caption is not stated otherwise.
inline const QString kProgramTitle = QStringLiteral("Skedo");

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual PromptAnswer ask(PromptIcon icon, PromptButtons buttons, const QString& caption, const QString& text) = 0;
    // An input box; std::nullopt when the user cancels.
    virtual std::optional<QString> input(const QString& caption, const QString& label, const QString& defaultText) = 0;
    // A file chooser; the empty text when the user cancels.
    virtual QString chooseFile(const QString& caption, const QString& folder, const QString& filter) = 0;
};

// The installed prompt. Until a window layer installs its own, a headless prompt writes every
// box to standard error and takes the first button (Retry is taken as Cancel, so nothing loops).
Prompt& prompt();
void setPrompt(Prompt* installed); // nullptr restores the headless prompt

// Shorthand for the common "OK" box.
void tell(PromptIcon icon, const QString& caption, const QString& text);

QString iconName(PromptIcon icon);
QString answerName(PromptAnswer answer);

} // namespace skedo
