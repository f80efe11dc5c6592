/*
 * Translates the visible texts of Qt components in place, then lets windows grow to fit them. The
 * ComponentKinds table pairs a test for a kind of component with the function that translates its
 * texts and a flag saying whether the walk continues into its children. TranslateComponents walks
 * breadth-first from a root: for each owner it asks ComponentTree::Owned what lies below,
 * translates each of those components through its kind's function, and queues it as an owner in
 * turn. Every text goes through TranslateText and is written back only when the translation
 * differs. FitWindowToTexts is meant to run after the walk, once the texts have their new lengths.
 */
#include "translate_components.h"

#include "translateunit.h"

#include "core/dyna_array.h"

#include <QAbstractPrintDialog>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

template <typename Object, typename Get, typename Set>
void Replace(Object* object, Get get, Set set) {
    // Only a changed translation is written back, so texts without a translation leave the
    // component untouched.
    const QString text = (object->*get)();
    const QString replaced = TranslateText(text);
    if (replaced != text)
        (object->*set)(replaced);
}

// Texts 0 … count − 1, read by get(i) and put back by set(i, text) where the
// translation differs.
template <typename Get, typename Set> void ReplaceEach(int count, Get get, Set set) {
    for (int i = 0; i < count; ++i) {
        const QString text = get(i);
        const QString replaced = TranslateText(text);
        if (replaced != text)
            set(i, replaced);
    }
}

template <typename Kind> Kind* As(QObject* component) {
    // Gives nullptr when component is not a Kind. The text functions below cast without checking,
    // relying on the row of ComponentKinds that chose them.
    return dynamic_cast<Kind*>(component);
}

template <typename Kind> bool Is(QObject* component) {
    return As<Kind>(component) != nullptr;
}

bool IsWindow(QObject* component) {
    const auto* widget = As<QWidget>(component);
    return widget && widget->isWindow();
}

// Qt's own dialogs come translated by Qt.
bool IsQtDialog(QObject* component) {
    return Is<QFileDialog>(component) || Is<QColorDialog>(component) ||
           Is<QFontDialog>(component) || Is<QAbstractPrintDialog>(component) ||
           Is<QPageSetupDialog>(component) || Is<QMessageBox>(component) ||
           Is<QInputDialog>(component);
}

// A standard button of a button box ("OK", "Abbrechen") is named by Qt in the
// language of its own translation.
bool IsStandardButton(QAbstractButton* button) {
    // Only a button whose direct parent is a QDialogButtonBox can be a standard button; for a
    // button the box made for custom text, standardButton gives NoButton.
    const auto* box = As<QDialogButtonBox>(button->parent());
    return box && box->standardButton(button) != QDialogButtonBox::NoButton;
}

void Hint(QWidget* widget) {
    Replace(widget, &QWidget::toolTip, &QWidget::setToolTip);
}

void NoTexts(QObject*) {}

void WindowCaption(QObject* c) {
    Replace(As<QWidget>(c), &QWidget::windowTitle, &QWidget::setWindowTitle);
}

void LabelCaption(QObject* c) {
    Replace(As<QLabel>(c), &QLabel::text, &QLabel::setText);
}

void ButtonCaption(QObject* c) {
    Replace(As<QAbstractButton>(c), &QAbstractButton::text, &QAbstractButton::setText);
}

void CheckBoxHintThenCaption(QObject* c) {
    Hint(As<QWidget>(c));
    ButtonCaption(c);
}

void ButtonCaptionThenHint(QObject* c) {
    auto* button = As<QAbstractButton>(c);
    if (IsStandardButton(button))
        return;
    ButtonCaption(c);
    Hint(button);
}

void ToolButtonHint(QObject* c) {
    auto* button = As<QToolButton>(c);
    // A button that shows an action takes its texts from the action.
    if (!button->defaultAction())
        Hint(button);
}

void GroupCaptionThenHint(QObject* c) {
    auto* group = As<QGroupBox>(c);
    Replace(group, &QGroupBox::title, &QGroupBox::setTitle);
    Hint(group);
}

// What Qt shows as the hint of an action that has none of its own.
QString HintFromCaption(QString caption) {
    // Example: "&Öffnen..." becomes "Öffnen".
    caption.remove(QStringLiteral("..."));
    caption.remove(u'&');
    return caption.trimmed();
}

void MenuCaptionThenHint(QObject* c) {
    auto* action = As<QAction>(c);
    // This has to be judged before the caption is replaced: an action without a tooltip of its own
    // reports one derived from the untranslated caption, which would no longer match once the
    // caption changes. A derived tooltip is left alone and follows the new caption.
    const bool ownHint = action->toolTip() != HintFromCaption(action->text());
    Replace(action, &QAction::text, &QAction::setText);
    if (ownHint)
        Replace(action, &QAction::toolTip, &QAction::setToolTip);
}

void SpinHint(QObject* c) {
    Hint(As<QWidget>(c));
}

void ComboItemsKeepingSelection(QObject* c) {
    auto* combo = As<QComboBox>(c);
    ReplaceEach(
        combo->count(), [combo](int i) { return combo->itemText(i); },
        [combo](int i, const QString& item) {
            // The selection is read before each item changes and set back afterwards, so
            // translating items leaves the chosen entry selected.
            const int selected = combo->currentIndex();
            combo->setItemText(i, item);
            combo->setCurrentIndex(selected);
        });
}

// The header cells of a grid, the column titles of a list.
void ColumnTitles(QObject* c) {
    // A view without a model has no titles to translate. Header titles are only offered to the
    // model; whether setHeaderData takes them is up to the model.
    QAbstractItemModel* model = As<QAbstractItemView>(c)->model();
    if (!model)
        return;
    ReplaceEach(
        model->columnCount(),
        [model](int column) { return model->headerData(column, Qt::Horizontal).toString(); },
        [model](int column, const QString& title) {
            model->setHeaderData(column, Qt::Horizontal, title);
        });
}

template <typename Edit> void MemoLines(QObject* c) {
    auto* memo = As<Edit>(c);
    // An empty editor is skipped. Otherwise each line is looked up on its own, so "Punkt\nLinie"
    // takes two lookups, and the whole text is set again only when at least one line changed.
    if (memo->toPlainText().isEmpty())
        return;
    QStringList lines = memo->toPlainText().split(u'\n');
    const QStringList before = lines;
    ReplaceEach(
        static_cast<int>(lines.size()), [&lines](int i) { return lines[i]; },
        [&lines](int i, const QString& line) { lines[i] = line; });
    if (lines != before)
        memo->setPlainText(lines.join(u'\n'));
}

void EditText(QObject* c) {
    Replace(As<QLineEdit>(c), &QLineEdit::text, &QLineEdit::setText);
}

void FilterAsOneText(QObject* c) {
    auto* filter = As<TFileDialogFilter>(c);
    // The whole filter, descriptions and patterns together, is one lookup key, not one per
    // "|"-separated part.
    filter->Filter = TranslateText(filter->Filter);
}

void TabCaptions(QObject* c) {
    auto* tabs = As<QTabWidget>(c);
    ReplaceEach(
        tabs->count(), [tabs](int i) { return tabs->tabText(i); },
        [tabs](int i, const QString& caption) { tabs->setTabText(i, caption); });
}

// The texts of each kind of component, in the order they are translated.
// Rows are tried from the top; the first that matches decides. ownsComponents
// says whether the walk goes on below: a control's children are its own
// parts, not components of the window.
struct ComponentKind {
    // Never called for Container, which KindOf only returns after every row has failed.
    bool (*matches)(QObject*);
    void (*texts)(QObject*);
    bool ownsComponents;
};

// Row order matters because several rows can match one component. A Qt dialog is also a window, so
// its row comes first and its inner widgets are not walked. A menu is a popup window and must come
// before IsWindow, else its title would be translated as a window caption. Table and tree views
// come before QAbstractItemView, whose row covers every other view with no texts. A top-level
// label or button matches IsWindow and gets only its window title.
const ComponentKind ComponentKinds[] = {
    {IsQtDialog, NoTexts, false},
    {Is<QMenu>, NoTexts, true}, // its caption is the text of its own entry
    {IsWindow, WindowCaption, true},
    {Is<QLabel>, LabelCaption, false},
    {Is<QRadioButton>, ButtonCaption, false},
    {Is<QCheckBox>, CheckBoxHintThenCaption, false},
    {Is<QPushButton>, ButtonCaptionThenHint, false},
    {Is<QToolButton>, ToolButtonHint, false},
    {Is<QGroupBox>, GroupCaptionThenHint, true},
    {Is<QAction>, MenuCaptionThenHint, false},
    {Is<QAbstractSpinBox>, SpinHint, false},
    {Is<QComboBox>, ComboItemsKeepingSelection, false},
    {Is<QTableView>, ColumnTitles, false},
    {Is<QTreeView>, ColumnTitles, false},
    {Is<QAbstractItemView>, NoTexts, false},
    {Is<QPlainTextEdit>, MemoLines<QPlainTextEdit>, false},
    {Is<QTextEdit>, MemoLines<QTextEdit>, false},
    {Is<QLineEdit>, EditText, false},
    {Is<TFileDialogFilter>, FilterAsOneText, false},
    {Is<QTabWidget>, TabCaptions, true},
};

// Panels, bars, layouts, timers and every other kind: no texts, and what they
// hold is walked.
constexpr ComponentKind Container = {nullptr, NoTexts, true};

const ComponentKind& KindOf(QObject* component) {
    for (const ComponentKind& kind : ComponentKinds) {
        if (kind.matches(component))
            return kind;
    }
    return Container;
}

void TranslateTexts(QObject* component) {
    KindOf(component).texts(component);
}

struct ComponentRef {
    QObject* component;
};

} // namespace

QObjectList ComponentTree::Owned(QObject* component) const {
    // The application object has no QObject children for its windows, so the list given to the
    // constructor stands in for them.
    if (component == QCoreApplication::instance())
        return windows_;
    return KindOf(component).ownsComponents ? component->children() : QObjectList();
}

void TranslateComponents(QObject* root, const ComponentTree& tree) {
    ComponentRef* acurrent = nullptr;
    ComponentRef* anext = nullptr;
    // current holds the owners still to be walked, oldest first; next gathers the components of
    // one owner before they are queued at the end of current.
    TDynaArray<ComponentRef> current(&acurrent);
    TDynaArray<ComponentRef> next(&anext);

    if (ComponentRef* first = current.Add())
        first->component = root;
    // The root gets only its window caption; the kind functions run only for the components below
    // it.
    if (IsWindow(root))
        WindowCaption(root);
    while (current.count() > 0) {
        next.Clear();
        QObject* owner = current.at(0).component;
        const QObjectList owned = tree.Owned(owner);
        // Each component is translated when its owner is taken from the queue, before any of its
        // own components. Example: root with children A then B, and A with child A1: B is
        // translated, then A, then A1 when A is walked. When Add gives no slot, the component is
        // still translated but nothing below it is walked.
        for (qsizetype i = owned.size() - 1; i >= 0; --i) {
            if (ComponentRef* ref = next.Add())
                ref->component = owned[i];
            TranslateTexts(owned[i]);
        }
        current.Delete(0);
        for (std::uint32_t i = 0; i < next.count(); ++i) {
            if (ComponentRef* ref = current.Add())
                ref->component = next.at(i).component;
        }
    }
}

void FitWindowToTexts(QWidget* window) {
    // Column titles are not cut off: a column is at least as wide as its title.
    for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
        if (header->orientation() != Qt::Horizontal)
            continue;
        for (int i = 0; i < header->count(); ++i) {
            // Only horizontal headers are widened; a column already wider than its title keeps its
            // width.
            if (header->sectionSize(i) < header->sectionSizeHint(i))
                header->resizeSection(i, header->sectionSizeHint(i));
        }
    }
    if (QLayout* layout = window->layout()) {
        // The layout is recomputed first so that the size hints below reflect the new text
        // lengths.
        layout->invalidate();
        layout->activate();
    }
    const QSize wanted = window->sizeHint().expandedTo(window->minimumSizeHint());
    // Equal minimum and maximum mark a fixed-size window, which is given a new fixed size. Any
    // other window only grows: a size already larger in a direction is kept.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(wanted.expandedTo(window->minimumSize()));
    else
        window->resize(window->size().expandedTo(wanted));
}
