// Commands on the document as a whole or on its selected elements.
#include "editor.h"

#include "core/owned_text.h"
#include "core/prompts.h"
#include "i18n/message_catalogue.h"

void TEditor::Neu1Click() {
    if (CurrentPrompts().ShowMessage(GetMessageText(8), GetMessageText(9), MessageIcon::Question,
                                     MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    NewDocument();
}

void TEditor::NewDocument() {
    document_.Clear();
    WorkReplaced();
    host_.Repaint();
}

void TEditor::WorkReplaced() {
    inlinie = false;
    document_.lastnr = 0;
    pick = PointerPick{};
    inhand = false;
}

void TEditor::ReleaseCopy() {
    ReleaseElementContents(kopie);
}

// With several elements selected the one with the lowest index ends up in the
// buffer (a walk from the last one would replace the buffer with each in
// turn), so the first one that can be copied is taken.
void TEditor::Kopieren1Click() {
    for (std::uint32_t i = 0; i < document_.count(); ++i) {
        const Telemente& e = document_[i];
        if (!e.selected)
            continue;
        Telemente copy = e;
        if (!CopyElementContents(e, copy, &kopieCursor_))
            continue;
        ReleaseCopy();
        kopie = copy;
        kopiert = true;
        break;
    }
    host_.Repaint();
}

// The copy lands 10 screen pixels below and right of where it was copied, at
// any zoom; point 4 (an inclination) is not a position and stays.
void TEditor::Einfgen1Click() {
    if (!kopiert)
        return;
    unselectall(document_);
    Telemente* e = document_.elemente.Add();
    if (!e)
        return;
    *e = kopie;
    if (!CopyElementContents(kopie, *e, &document_.avert)) {
        e->vert = nullptr;
        e->name = nullptr;
        document_.elemente.Delete(static_cast<std::int32_t>(LastIndex()));
        return;
    }
    const double shift = 1000.0 / host_.View().zoom;
    DisplaceElement(LastIndex(), shift, shift);
    host_.Repaint();
}

void TEditor::Lschen1Click() {
    for (std::int64_t i = static_cast<std::int64_t>(document_.count()) - 1; i >= 0; --i)
        if (document_[static_cast<std::uint32_t>(i)].selected)
            document_.DeleteElement(static_cast<std::uint32_t>(i));
    host_.Repaint();
}

void TEditor::Beschreibungbearbeiten1Click() {
    for (std::int64_t i = static_cast<std::int64_t>(document_.count()) - 1; i >= 0; --i) {
        const auto index = static_cast<std::uint32_t>(i);
        if (!document_[index].selected)
            continue;
        if (const auto text = prompts_.AskLabel(TextView(document_[index].name).toString()))
            document_.SetLabel(index, *text);
    }
    host_.Repaint();
}

void TEditor::SelectElement(std::uint32_t index) {
    if (index >= document_.count())
        return;
    unselectall(document_);
    document_[index].selected = true;
    host_.Repaint();
}
