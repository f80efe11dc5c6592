/*
 * Routes every message box either to the installed MessagePrompts or, when none is installed, to a
 * fallback that prints the caption and text as one UTF-8 line on standard error. The fallback
 * answers with the negative choice of the buttons shown. SetPrompts stores a pointer it does not
 * own, and CurrentPrompts reads it on every call.
 */
#include "prompts.h"

#include <cstdio>

namespace {

class StandardErrorPrompts final : public MessagePrompts {
public:
    MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon,
                              MessageButtons buttons) override {
        const QByteArray line =
            (caption.isEmpty() ? text : caption + QStringLiteral(": ") + text).toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
        // Ok gives Ok, YesNo gives No, and YesNoCancel gives Cancel.
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Cancel;
        }
        return MessageAnswer::Ok;
    }
};

StandardErrorPrompts fallbackPrompts;
MessagePrompts* installedPrompts = nullptr;

} // namespace

MessagePrompts& CurrentPrompts() {
    return installedPrompts ? *installedPrompts : fallbackPrompts;
}

void SetPrompts(MessagePrompts* prompts) {
    installedPrompts = prompts;
}
