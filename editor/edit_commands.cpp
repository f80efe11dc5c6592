// Commands on the document as a whole or on its selected elements.
#include "editor.h"

#include "core/owned_text.h"
#include "core/prompts.h"
#include "i18n/message_catalogue.h"
#include "i18n/translateunit.h"

void TEditor::Neu1Click() {
    Settle();
    if (CurrentPrompts().ShowMessage(GetMessageText(8), GetMessageText(9), MessageIcon::Question,
                                     MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    NewDocument();
}

// "Linien Neu" is one step that holds the elements it took out.
void TEditor::NewDocument() {
    Settle();
    std::vector<std::uint32_t> all(document_.count());
    for (std::uint32_t i = 0; i < all.size(); ++i)
        all[i] = i;
    RecordRemoved("Linien Neu", std::move(all));
    WorkReplaced();
    host_.Repaint();
}

// Takes the elements at indices (ascending) out of the document as one step.
void TEditor::RecordRemoved(const char* text, std::vector<std::uint32_t> indices) {
    if (indices.empty())
        return;
    Changes changes;
    changes.push_back(ElementsRemoved::Take(document_, std::move(indices)));
    history_.Record(TranslateText(QString::fromUtf8(text)), std::move(changes));
}

void TEditor::AppendedStep(const char* text) {
    Changes changes;
    changes.push_back(
        std::make_unique<ElementsAdded>(std::vector<std::uint32_t>{document_.count() - 1}));
    history_.Record(TranslateText(QString::fromUtf8(text)), std::move(changes));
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
    Settle();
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
        document_.elemente.Delete(static_cast<std::int32_t>(document_.count() - 1));
        return;
    }
    const double shift = 1000.0 / host_.View().zoom;
    DisplaceElement(document_.count() - 1, shift, shift);
    AppendedStep("Einfügen");
    host_.Repaint();
}

void TEditor::Lschen1Click() {
    Settle();
    std::vector<std::uint32_t> selected;
    for (std::uint32_t i = 0; i < document_.count(); ++i)
        if (document_[i].selected)
            selected.push_back(i);
    RecordRemoved("Löschen", std::move(selected));
    host_.Repaint();
}

void TEditor::Beschreibungbearbeiten1Click() {
    Settle();
    std::vector<LabelsChanged::Entry> edited;
    for (std::int64_t i = static_cast<std::int64_t>(document_.count()) - 1; i >= 0; --i) {
        const auto index = static_cast<std::uint32_t>(i);
        if (!document_[index].selected)
            continue;
        if (const auto text = prompts_.AskLabel(TextView(document_[index].name).toString())) {
            edited.push_back({index, LabelOf(document_[index]), *text});
            document_.SetLabel(index, *text);
        }
    }
    if (!edited.empty()) {
        Changes changes;
        changes.push_back(std::make_unique<LabelsChanged>(std::move(edited)));
        history_.Record(TranslateText(QStringLiteral("Bezeichnung bearbeiten")),
                        std::move(changes));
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

void TEditor::WorkReplaced() {
    gesture_.inlinie = false;
    document_.lastnr = 0;
    pick = PointerPick{};
    inhand = false;
    movedOnTop_ = false;
    dragBefore_.clear();
}
