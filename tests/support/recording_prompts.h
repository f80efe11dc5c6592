#pragma once

#include "core/prompts.h"

#include <QString>

#include <vector>

// Message boxes shown while a test runs; each is answered with OK.
class RecordingPrompts final : public MessagePrompts {
public:
    struct Shown {
        QString text;
        QString caption;
        MessageIcon icon;
        MessageButtons buttons;
    };
    std::vector<Shown> shown;

    MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        shown.push_back({text, caption, icon, buttons});
        return MessageAnswer::Ok;
    }
};
