#pragma once

#include <QString>

// Every message box of the program goes through this seam. The window layer
// installs an implementation with real dialogs; tests install scripted answers.
enum class MessageIcon { None, Error, Warning, Question, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

class MessagePrompts {
public:
    virtual ~MessagePrompts() = default;
    // An empty caption means the box carries no caption of its own.
    virtual MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon icon,
                                      MessageButtons buttons) = 0;
};

// The prompts in use. Without an installed implementation messages go to
// standard error and every question is answered with its negative choice.
MessagePrompts& CurrentPrompts();

// Installs prompts (not owned); nullptr restores the standard-error fallback.
void SetPrompts(MessagePrompts* prompts);
