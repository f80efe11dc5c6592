// TranslateFUnit: the translation editor.
#include "translate_form.h"

#include "message_catalogue.h"
#include "translateunit.h"
#include "translation_exchange.h"
#include "translation_grid.h"

#include "core/object_name.h"
#include "core/prompts.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Starting size of the dialog in pixels, applied by the constructor after the layout is built.
constexpr int ClientWidth = 705;
constexpr int ClientHeight = 453;
// Width of every grid column, and of the vertical header that is shown in place of the first
// column when it is fixed.
constexpr int ColumnWidth = 250;
// Milliseconds of quiet after the last edit before the translation is saved.
constexpr int SaveDelay = 1000;

// The grid reports every change of the cell editor's text, keystroke by
// keystroke, not only the finished edit.
class CellEditorDelegate final : public QStyledItemDelegate {
public:
    CellEditorDelegate(TTranslateForm& form, QObject* parent)
        : QStyledItemDelegate(parent), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // A persistent index follows its row if rows move while the editor is open, and becomes
        // invalid if the row is gone, so a stale editor writes nothing. Model rows start at 0 but
        // the form counts its header row as row 0, hence row() + 1.
        const QPersistentModelIndex cell(index);
        QObject::connect(editor, &QLineEdit::textEdited, editor, [this, cell](const QString& text) {
            if (cell.isValid())
                form_.StringGrid1SetEditText(cell.column(), cell.row() + 1, text);
        });
        (void)option;
        return editor;
    }

private:
    TTranslateForm& form_;
};

// Delete and Escape in the grid, while no cell is being edited, delete the
// current row (an open cell editor takes the keys itself).
class TStringGrid final : public QTableView {
public:
    TStringGrid(TTranslateForm& form, QWidget* parent) : QTableView(parent), form_(form) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The key is consumed here, so the view's own handling of Delete and Escape never runs.
        if (state() != EditingState &&
            (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Escape)) {
            form_.DeleteRowBtnClick();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    TTranslateForm& form_;
};

} // namespace

TTranslateForm::TTranslateForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TranslateForm"));
    setWindowTitle(QStringLiteral("Übersetzen"));
    setModal(true);
    // LayOut and Connect use the widgets CreateComponents makes, so this order is needed. The
    // dialog is resized before centring so that rect() already has its final size.
    CreateComponents();
    LayOut();
    Connect();
    resize(ClientWidth, ClientHeight);
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void TTranslateForm::CreateComponents() {
    Panel1 = Named(new QWidget(this), "Panel1");
    BackBtn = Named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack),
                                    QStringLiteral("Zurück..."), Panel1),
                    "BackBtn");
    // Push buttons of a dialog are auto-default, so Enter would press one of them; these buttons
    // are taken out of that.
    BackBtn->setAutoDefault(false);
    Button1 =
        Named(new QPushButton(QStringLiteral("Zeichenketten für Übersetzung extrahieren"), Panel1),
              "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Button2"), Panel1), "Button2");
    // These buttons and the two memos below exist but are never shown; Button2Click still fills
    // the memos.
    Button1->setVisible(false);
    Button2->setVisible(false);

    Panel2 = Named(new QWidget(this), "Panel2");
    FilterEdit = Named(new QLineEdit(Panel2), "FilterEdit");
    FilterBtn = Named(new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                      QStringLiteral("Suchen"), Panel2),
                      "FilterBtn");
    FilterBtn->setAutoDefault(false);
    DeleteRowBtn = Named(new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon),
                                         QStringLiteral("Zeile löschen"), Panel2),
                         "DeleteRowBtn");
    DeleteRowBtn->setAutoDefault(false);
    FixedColCheck =
        Named(new QCheckBox(QStringLiteral("Erste Spalte fixieren"), Panel2), "FixedColCheck");

    grid = new TranslationGrid(this);
    // Edits the model reports go through the same handler as keystrokes in the cell editor, so
    // they also restart the save timer.
    grid->onSetEditText = [this](int c, int r, const QString& text) {
        StringGrid1SetEditText(c, r, text);
    };
    StringGrid1 = Named(new TStringGrid(*this, this), "StringGrid1");
    StringGrid1->setModel(grid);
    StringGrid1->setItemDelegate(new CellEditorDelegate(*this, StringGrid1));
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // AnyKeyPressed opens the cell editor as soon as the user types on a selected cell.
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    StringGrid1->verticalHeader()->setFixedWidth(ColumnWidth);
    StringGrid1->verticalHeader()->setVisible(false);

    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(true);
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo2 = Named(new QPlainTextEdit(this), "Memo2");
    Memo1->setVisible(false);
    Memo2->setVisible(false);

    // The timer repeats unless stopped; Timer1Timer and done both stop it before saving.
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(SaveDelay);
}

void TTranslateForm::LayOut() {
    Panel1->setFixedHeight(35);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(BackBtn);
    top->addWidget(Button1);
    top->addWidget(Button2);
    top->addStretch(1);

    Panel2->setFixedHeight(40);
    auto* search = new QHBoxLayout(Panel2);
    search->setContentsMargins(4, 2, 4, 2);
    search->addWidget(FilterEdit, 1);
    search->addWidget(FilterBtn);
    search->addWidget(DeleteRowBtn);
    search->addWidget(FixedColCheck);

    // The grid takes all height left over by the two fixed-height panels and the status bar.
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(Panel1);
    form->addWidget(Panel2);
    form->addWidget(StringGrid1, 1);
    form->addWidget(StatusBar1);
}

void TTranslateForm::Connect() {
    connect(BackBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(FilterBtn, &QPushButton::clicked, this, [this] { FilterBtnClick(); });
    connect(DeleteRowBtn, &QPushButton::clicked, this, [this] { DeleteRowBtnClick(); });
    connect(FixedColCheck, &QCheckBox::clicked, this, [this] { FixedColCheckClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TTranslateForm::FillStringGrid() {
    grid->Fill();
    // The refilled rows may differ, so a remembered header cell no longer applies.
    selectedHeaderCell_ = {-1, -1};
}

void TTranslateForm::StringGrid1SetEditText(int c, int r, const QString& text) {
    // Grid row r is translation row r − 1, since row 0 is the header. Example: r = 1, c = 2 writes
    // slot 2 of translation row 0. Out-of-range cells change nothing but still restart the timer.
    if (r >= 1 && r < grid->GridRows() && c >= 0 && c < TranslationGrid::Columns)
        SetTranslationSlot(r - 1, c, text);
    // Stopping and restarting means the save comes SaveDelay after the last of a run of edits, not
    // after the first.
    Timer1->stop();
    Timer1->start();
}

void TTranslateForm::Timer1Timer() {
    Timer1->stop();
    SaveTranslation();
}

void TTranslateForm::done(int result) {
    // An active timer means edits not yet saved; they are written before the dialog closes,
    // whether it was accepted or rejected.
    if (Timer1->isActive()) {
        Timer1->stop();
        SaveTranslation();
    }
    QDialog::done(result);
}

void TTranslateForm::keyPressEvent(QKeyEvent* event) {
    // "Zeile löschen" is the dialog's cancel button: Escape presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape without modifiers never reaches QDialog, so it never closes the dialog.
        DeleteRowBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

int TTranslateForm::CurrentRow() const {
    const QModelIndex current = StringGrid1->currentIndex();
    // Row 0 is the header, so without a current cell the result also names the header row, which
    // DeleteRowBtnClick treats as no row.
    return current.isValid() ? current.row() + 1 : 0;
}

int TTranslateForm::CurrentColumn() const {
    const QModelIndex current = StringGrid1->currentIndex();
    return current.isValid() ? current.column() : 0;
}

void TTranslateForm::DeleteRowBtnClick() {
    const int y = CurrentRow();
    const int column = CurrentColumn();
    // Valid rows run from 1 to GridRows() − 1. The German text of the row is the prompt's title;
    // only Yes deletes, and No or Cancel change nothing.
    if (y >= 1 && y < grid->GridRows()) {
        const MessageAnswer answer =
            CurrentPrompts().ShowMessage(grid->Cell(0, y), GetMessageText(25),
                                         MessageIcon::Question, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::Yes)
            DeleteTranslationRow(y - 1);
    }
    // The table is saved and the grid refilled whatever the answer, even when no row was chosen.
    SaveTranslation();
    FillStringGrid();
    // The same row and column become current again if the row number still exists. Example: with
    // GridRows() = 5, deleting row 4 leaves GridRows() = 4, so no cell becomes current.
    if (y >= 1 && y <= grid->GridRows() - 1)
        StringGrid1->setCurrentIndex(grid->index(y - 1, column));
}

void TTranslateForm::SelectCell(int column, int row) {
    if (row == 0) {
        // A header cell cannot be current; it is scrolled into view instead.
        StringGrid1->clearSelection();
        selectedHeaderCell_ = {column, 0};
        StringGrid1->verticalScrollBar()->setValue(0);
    } else {
        selectedHeaderCell_ = {-1, -1};
        const QModelIndex cell = grid->index(row - 1, column);
        StringGrid1->setCurrentIndex(cell);
        StringGrid1->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
        // The scroll bar values are taken as row and column numbers, so grid row r is scroll
        // position r − 1; TopRow and LeftColumn read them the same way.
        StringGrid1->verticalScrollBar()->setValue(row - 1);
    }
    StringGrid1->horizontalScrollBar()->setValue(column);
}

QPoint TTranslateForm::SelectedCell() const {
    if (selectedHeaderCell_.y() == 0)
        return selectedHeaderCell_;
    // With no current cell this gives (0, 0), the same as the header cell of column 0.
    return {CurrentColumn(), CurrentRow()};
}

int TTranslateForm::TopRow() const {
    return StringGrid1->verticalScrollBar()->value() + 1;
}

int TTranslateForm::LeftColumn() const {
    return StringGrid1->horizontalScrollBar()->value();
}

void TTranslateForm::FilterBtnClick() {
    const QString search = FilterEdit->text();
    // The search starts from the top every time, including the header row, and moves row by row
    // across all columns. Each match is selected and the user is asked whether to go on; No ends
    // the search.
    for (int r = 0; r < grid->GridRows(); ++r) {
        for (int c = 0; c < TranslationGrid::Columns; ++c) {
            if (!SearchMatches(grid->Cell(c, r), search))
                continue;
            SelectCell(c, r);
            if (CurrentPrompts().ShowMessage(GetMessageText(26), GetMessageText(27),
                                             MessageIcon::Question,
                                             MessageButtons::YesNo) == MessageAnswer::No)
                return;
        }
    }
}

void TTranslateForm::FixedColCheckClick() {
    const bool fixed = FixedColCheck->isChecked();
    // Column 0 is hidden and the vertical header, as wide as a column, is shown in its place; what
    // that header shows is left to SetFirstColumnFixed.
    grid->SetFirstColumnFixed(fixed);
    StringGrid1->setColumnHidden(0, fixed);
    StringGrid1->verticalHeader()->setVisible(fixed);
}

QString TTranslateForm::GridCell(int column, int row) const {
    return grid->Cell(column, row);
}

void TTranslateForm::Button1Click() {
    const QString error =
        WriteExtractionFiles(QDir::currentPath(), grid->GridRows(),
                             [this](int column, int row) { return GridCell(column, row); });
    if (!error.isEmpty())
        CurrentPrompts().ShowMessage(error, QString(), MessageIcon::Error, MessageButtons::Ok);
}

void TTranslateForm::Button2Click() {
    QStringList translations;
    QStringList sources;
    QString error;
    // The second file is read only when the first was read without error, so error holds the first
    // failure.
    if (ReadExchangeLines(QDir::current().filePath(QStringLiteral("outtrans_PT.txt")), translations,
                          error) &&
        ReadExchangeLines(QDir::current().filePath(QStringLiteral("outtrans_Portuguese.txt")),
                          sources, error)) {
        Memo1->setPlainText(translations.join(u'\n'));
        Memo2->setPlainText(sources.join(u'\n'));
        error = ImportTranslations(
            sources, translations, grid->GridRows(),
            [this](int column, int row) { return GridCell(column, row); },
            [this](int row, const QString& text) {
                // Each imported text goes through the same handler as a typed edit, so it lands in
                // translation row row − 1 and restarts the save timer.
                StringGrid1SetEditText(ImportColumn, row, text);
            });
        if (error.isEmpty())
            SaveTranslation();
    }
    if (!error.isEmpty())
        CurrentPrompts().ShowMessage(error, QString(), MessageIcon::Error, MessageButtons::Ok);
}
