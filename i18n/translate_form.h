#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;
class QWidget;
class TranslationGrid;

// "Übersetzen": the translation table as a grid of 30 columns. Every change of
// a cell goes straight into the table; the file is written one second after
// the last change, and at once when the dialog closes. The grid can be
// searched, rows deleted and the German column fixed. Two hidden buttons run
// the maintenance operations of the translators.
class TTranslateForm : public QDialog {
public:
    explicit TTranslateForm(QWidget* parent = nullptr);

    // Fills the grid from the table (header row, then one row per table row).
    void FillStringGrid();
    // A change of the text of cell (column c, grid row r): written to the
    // table when the cell shows a table slot; the save timer starts anew.
    void StringGrid1SetEditText(int c, int r, const QString& text);
    // The save timer has run out.
    void Timer1Timer();
    // "Zeile löschen", the Delete key in the grid and Escape.
    void DeleteRowBtnClick();
    // "Suchen".
    void FilterBtnClick();
    void FixedColCheckClick();
    // The hidden maintenance operations: extraction and Portuguese import, in
    // the current working folder.
    void Button1Click();
    void Button2Click();

    // Grid row of the current cell (0: the header or none); column likewise.
    int CurrentRow() const;
    int CurrentColumn() const;
    // Makes grid cell (column, row) the only selected one; row 0 is a header
    // cell.
    void SelectCell(int column, int row);
    // The cell selected last, by the search or the user: {column, grid row}.
    QPoint SelectedCell() const;
    // Scroll position in whole cells: the top data row (grid row) and the
    // leftmost column.
    int TopRow() const;
    int LeftColumn() const;

    QWidget* Panel1;
    QPushButton* BackBtn;
    QPushButton* Button1;
    QPushButton* Button2;
    QWidget* Panel2;
    QLineEdit* FilterEdit;
    QPushButton* FilterBtn;
    QPushButton* DeleteRowBtn;
    QCheckBox* FixedColCheck;
    QTableView* StringGrid1;
    QStatusBar* StatusBar1;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QTimer* Timer1;
    TranslationGrid* grid;

    // Closing by any way writes a pending change at once.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateComponents();
    void LayOut();
    void Connect();
    // Grid cell text, for the maintenance operations.
    QString GridCell(int column, int row) const;

    QPoint selectedHeaderCell_{-1, -1};
};
