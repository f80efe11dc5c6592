#include "translation_fixture.h"

#include "i18n/message_catalogue.h"
#include "i18n/translate_form.h"
#include "i18n/translation_exchange.h"
#include "i18n/translation_grid.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

const QString DeleteQuestion = QStringLiteral("Wollen Sie die Zeile wirklich löschen?");

// The editor over a table of five rows and the messages behind them, shown,
// its grid filled.
class TranslateFormTest : public TranslationTest {
protected:
    void SetUp() override {
        TranslationTest::SetUp();
        FileBytes file;
        file.Int32(30).Int32(5);
        file.Row({"Eins", "one"}).Row({"Zwei", "two"}).Row({"Drei", "three"});
        file.Row({"Vier", "four"}).Row({"Abstand", "distance"});
        InitFrom(file.bytes);
        TranslateMessages();
        form = std::make_unique<TTranslateForm>();
        form->FillStringGrid();
        gridRows = form->grid->GridRows();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        TranslationTest::TearDown();
    }

    // Opens the cell editor of grid cell (column, row).
    QLineEdit* EditCell(int column, int row) {
        const QModelIndex cell = form->grid->index(row - 1, column);
        form->StringGrid1->setCurrentIndex(cell);
        form->StringGrid1->edit(cell);
        return form->StringGrid1->findChild<QLineEdit*>();
    }
    void MakeCurrent(int column, int row) {
        form->StringGrid1->setCurrentIndex(form->grid->index(row - 1, column));
    }

    std::unique_ptr<TTranslateForm> form;
    int gridRows = 0;
};

TEST_F(TranslateFormTest, HeaderNamesTheColumns) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Übersetzen"));
    EXPECT_EQ(gridRows, TranslationRowCount() + 1);
    EXPECT_GT(gridRows, 6);
    EXPECT_EQ(form->grid->columnCount(), 30);
    EXPECT_EQ(form->grid->Cell(0, 0), QStringLiteral("German"));
    EXPECT_EQ(form->grid->Cell(1, 0), QStringLiteral("English"));
    EXPECT_EQ(form->grid->Cell(29, 0), QStringLiteral("language29"));
    EXPECT_EQ(form->grid->Cell(1, 3), QStringLiteral("three"));
    EXPECT_EQ(form->StringGrid1->horizontalHeader()->defaultSectionSize(), 250);
    EXPECT_FALSE(form->Button1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Button2->isVisibleTo(form.get()));
}

// Each key goes into the table at once; the file follows one second after the
// last key, driven here by the timer's own event.
TEST_F(TranslateFormTest, TypingSavesOneSecondAfterTheLastKey) {
    const QByteArray before = ReadFile();
    QLineEdit* editor = EditCell(2, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    EXPECT_EQ(TranslationSlot(1, 2), QStringLiteral("ab"));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 1000);
    QTest::keyClicks(editor, QStringLiteral("c"));
    EXPECT_EQ(TranslationSlot(1, 2), QStringLiteral("abc"));
    EXPECT_EQ(ReadFile(), before);

    form->Timer1Timer();
    EXPECT_FALSE(form->Timer1->isActive());
    InitTranslation();
    EXPECT_EQ(TranslationSlot(1, 2), QStringLiteral("abc"));

    // Nothing is pending: closing writes nothing more.
    ASSERT_TRUE(QFile::remove(FilePath()));
    form->BackBtn->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(TranslateFormTest, ClosingWithinTheSecondSavesAtOnce) {
    QTest::keyClicks(EditCell(1, 5), QStringLiteral("X"));
    const QByteArray typed = ReadFile();
    form->StringGrid1->setFocus();
    form->close(); // the close box
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_NE(ReadFile(), typed);
    InitTranslation();
    // The editor opened with the text selected, so typing replaced it.
    EXPECT_EQ(TranslationSlot(4, 1), QStringLiteral("X"));
}

TEST_F(TranslateFormTest, DeletingARowAsksWithItsTextAndKeepsTheNextCurrent) {
    MakeCurrent(1, 3);
    prompts.answers = {MessageAnswer::Yes};
    form->DeleteRowBtn->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Drei"));
    EXPECT_EQ(prompts.shown[0].caption, DeleteQuestion);
    EXPECT_EQ(prompts.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompts.shown[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(form->grid->GridRows(), gridRows - 1);
    EXPECT_EQ(form->CurrentRow(), 3);
    EXPECT_EQ(form->grid->Cell(0, 3), QStringLiteral("Vier"));

    // The index follows: the former next row is found, the deleted text is new.
    SetCurrentLanguage(1);
    EXPECT_EQ(TranslateText(QStringLiteral("Vier")), QStringLiteral("four"));
    InitTranslation();
    EXPECT_EQ(TranslationRowCount(), gridRows - 2);
}

TEST_F(TranslateFormTest, NoOrCancelDeleteNothingButStillSaveAndRefill) {
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Cancel}) {
        ASSERT_TRUE(QFile::remove(FilePath()));
        MakeCurrent(0, 2);
        prompts.answers = {answer};
        form->DeleteRowBtnClick();
        EXPECT_EQ(form->grid->GridRows(), gridRows);
        EXPECT_EQ(form->CurrentRow(), 2);
        InitTranslation();
        EXPECT_EQ(TranslationRowCount(), gridRows - 1);
    }
    EXPECT_EQ(prompts.shown.size(), 2u);

    // Without a current data row nothing is asked, but the file is written.
    ASSERT_TRUE(QFile::remove(FilePath()));
    form->StringGrid1->setCurrentIndex(QModelIndex());
    form->DeleteRowBtnClick();
    EXPECT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(QFile::exists(FilePath()));
}

// Escape and Delete in the grid while no cell is being edited ask to delete
// the current row; in an open cell editor they are the editor's.
TEST_F(TranslateFormTest, EscapeAndDeleteKeysDeleteTheCurrentRow) {
    MakeCurrent(1, 4);
    form->StringGrid1->setFocus();
    QTest::keyClick(form->StringGrid1, Qt::Key_Escape);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Vier"));
    QTest::keyClick(form->StringGrid1, Qt::Key_Delete);
    EXPECT_EQ(prompts.shown.size(), 2u);
    QTest::keyClick(form->FilterEdit, Qt::Key_Escape); // the dialog's cancel button
    EXPECT_EQ(prompts.shown.size(), 3u);
    EXPECT_TRUE(form->isVisible());

    QLineEdit* editor = EditCell(1, 2);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(prompts.shown.size(), 3u);
}

TEST_F(TranslateFormTest, SearchAsksAtEachMatchAndStopsAtNoOrTheEnd) {
    std::vector<QPoint> asked;
    std::vector<QPoint> scrolled;
    prompts.onShow = [&] {
        asked.push_back(form->SelectedCell());
        scrolled.push_back({form->LeftColumn(), form->TopRow()});
    };
    // Only a to z are upper-cased: "sTaN" finds "Abstand" and "distance";
    // "übersetzen" does not find the message "Übersetzen".
    form->FilterEdit->setText(QStringLiteral("sTaN"));
    prompts.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    form->FilterBtnClick();
    ASSERT_EQ(asked, (std::vector<QPoint>{{0, 5}, {1, 5}}));
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Weiter suchen?"));
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Suchen"));
    EXPECT_EQ(prompts.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(scrolled[1].x(), 1);

    // A header cell comes before every data cell; No ends the search.
    asked.clear();
    prompts.answers = {MessageAnswer::No};
    form->FilterEdit->setText(QStringLiteral("e"));
    form->FilterBtnClick();
    EXPECT_EQ(asked, (std::vector<QPoint>{{0, 0}}));

    asked.clear();
    for (const QString& nothing : {QStringLiteral("übersetzen"), QString()}) {
        form->FilterEdit->setText(nothing);
        form->FilterBtnClick();
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(SearchMatches(QStringLiteral("Übersetzen"), QStringLiteral("ÜBER")));
    EXPECT_FALSE(SearchMatches(QStringLiteral("Übersetzen"), QStringLiteral("üBER")));
    EXPECT_EQ(UpperCaseAZ(QStringLiteral("straße äb")), QStringLiteral("STRAßE äB"));
}

TEST_F(TranslateFormTest, FixedFirstColumnShowsTheGermanTextsAsRowHeaders) {
    form->FixedColCheck->click();
    EXPECT_TRUE(form->StringGrid1->isColumnHidden(0));
    EXPECT_TRUE(form->StringGrid1->verticalHeader()->isVisible());
    EXPECT_EQ(form->grid->headerData(2, Qt::Vertical).toString(), QStringLiteral("Drei"));
    form->FixedColCheck->click();
    EXPECT_FALSE(form->StringGrid1->isColumnHidden(0));
    EXPECT_FALSE(form->StringGrid1->verticalHeader()->isVisible());
}

// The hidden maintenance operations: texts with English and without a
// translation go out per language; Portuguese comes back into column 15.
TEST_F(TranslateFormTest, ExtractionAndPortugueseImportRoundTrip) {
    SetTranslationSlot(1, 2, QStringLiteral("deux"));
    SetTranslationSlot(2, 1, QString());
    SetTranslationSlot(3, 0, QStringLiteral("Vier\r\nmal"));
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    form->Button1Click();
    const auto fileText = [this](const char* name) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    };
    EXPECT_EQ(fileText("outtrans_Frensh.txt"), QByteArray("Eins\r\nVier  mal\r\nAbstand\r\n"));
    EXPECT_EQ(fileText("outtrans_Russian.txt"),
              QByteArray("Eins\r\nZwei\r\nVier  mal\r\nAbstand\r\n"));
    EXPECT_EQ(fileText("outtrans_Chinese traditional.txt"), fileText("outtrans_Russian.txt"));

    // A missing translation file is an error box and changes nothing.
    form->Button2Click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].icon, MessageIcon::Error);

    QFile portuguese(folder.filePath(QStringLiteral("outtrans_Portuguese.txt")));
    ASSERT_TRUE(portuguese.open(QIODevice::WriteOnly));
    portuguese.write("Zwei\r\nAbstand\r\n");
    portuguese.close();
    QFile translated(folder.filePath(QStringLiteral("outtrans_PT.txt")));
    ASSERT_TRUE(translated.open(QIODevice::WriteOnly));
    translated.write("\xEF\xBB\xBF"
                     "dois\r\ndist\xC3\xA2ncia\r\n");
    translated.close();
    form->Button2Click();
    EXPECT_EQ(prompts.shown.size(), 1u);
    InitTranslation();
    EXPECT_EQ(TranslationSlot(1, ImportColumn), QStringLiteral("dois"));
    EXPECT_EQ(TranslationSlot(4, ImportColumn), QStringLiteral("distância"));
    EXPECT_EQ(TranslationSlot(0, ImportColumn), QString());
    ASSERT_TRUE(QDir::setCurrent(working));
}

TEST(TranslationExchange, ImportStopsWhenTheTranslationsRunOut) {
    const QStringList grid = {"German", "A", "B", "C"};
    QStringList set;
    const QString error = ImportTranslations(
        {"A", "C"}, {"a"}, 4, [&](int, int row) { return grid[row]; },
        [&](int row, const QString& text) { set << QString::number(row) + text; });
    EXPECT_EQ(set, QStringList{"1a"});
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(LineBreaksToBlanks(QStringLiteral("a\r\nb\nc")), QStringLiteral("a  b c"));
}

// An exchange file whose reading breaks off is refused with the reason, not
// imported up to the break; a missing one names itself.
TEST(TranslationExchange, ReadThatFailsIsReportedWithTheFileName) {
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-outtrans.txt"));
    // The process's own memory is open for reading, but its first page is
    // never mapped, so the read fails.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    for (const QString& path : {missing, unreadable}) {
        QStringList lines{QStringLiteral("kept")};
        QString error;
        EXPECT_FALSE(ReadExchangeLines(path, lines, error)) << path.toStdString();
        EXPECT_TRUE(error.startsWith(path + QStringLiteral(": "))) << error.toStdString();
        EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
    }
}

} // namespace
