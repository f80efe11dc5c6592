#pragma once

#include "print_layout.h"

#include "core/dib.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Bild drucken...": how large the picture goes on the page, with a preview
// of the current printer's page. The dialog lays out its own picture record
// and prints nothing itself; the caller fills di, shows it and reads the
// choices once it was confirmed.
class TPrintForm : public QDialog {
public:
    explicit TPrintForm(QWidget* parent = nullptr);
    ~TPrintForm() override;

    // The picture to lay out, owned by the dialog: SetPicture releases the
    // one before, ReleasePicture empties di.
    void SetPicture(dib picture);
    void ReleasePicture();
    const dib& Picture() const { return di; }

    // The printable page of the current printer in printer pixels, asked each
    // time it is needed; empty when there is no printer.
    std::function<QSize()> printablePage;
    // The printer set-up of the program.
    std::function<void()> printerSetup;

    // The choices as the controls hold them.
    PrintChoices Choices() const;
    // What keeps the dialog from laying anything out (no picture, no
    // printer), or nothing.
    QString Missing() const;
    // The preview as last drawn.
    const QImage& Preview() const { return preview_; }

    // Handlers.
    void PrintPaintBoxPaint();
    void UserdefCheckClick();
    void BreitEditChange();
    void HochEditChange();
    void PrintSetupBtnClick();
    void FormShow();

    QLabel* RxLabel1;
    QFrame* Panel1;
    QWidget* PrintPaintBox;
    QGroupBox* GroupBox1;
    QRadioButton* UseFullCheck;
    QRadioButton* UserdefCheck;
    QLabel* RxLabel2;
    QSpinBox* BreitEdit;
    QLabel* RxLabel3;
    QSpinBox* HochEdit;
    QGroupBox* GroupBox2;
    QCheckBox* SverhCheck;
    QCheckBox* ZentrCheck;
    QPushButton* OkBitBtn1;
    QPushButton* CancelBitBtn2;
    QPushButton* PrintSetupBtn;

    // Set while one percentage field sets the other.
    bool inedit = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSize Page() const;
    QSize PictureSize() const;
    // One percentage from the other when the aspect is kept, then the
    // preview; the other field's handler does nothing meanwhile.
    void Couple(bool widthToHeight);

    dib di{};
    QImage preview_;
};
