#pragma once

#include "core/prompts.h"

class QWidget;

// Message boxes as real modal dialogs.
class WidgetPrompts final : public MessagePrompts {
public:
    MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override;
};
