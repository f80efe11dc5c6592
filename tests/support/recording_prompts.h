#pragma once

#include "core/prompts.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

// Message boxes shown while a test runs. Each is answered with the next of
// answers, or with OK once they are used up; onShow runs while the box is
// "open", to look at the program at that moment.
class RecordingPrompts final : public MessagePrompts {
public:
    struct Shown {
        QString text;
        QString caption;
        MessageIcon icon;
        MessageButtons buttons;
    };
    std::vector<Shown> shown;
    std::deque<MessageAnswer> answers;
    std::function<void()> onShow;

    MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        shown.push_back({text, caption, icon, buttons});
        if (onShow)
            onShow();
        if (answers.empty())
            return MessageAnswer::Ok;
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
