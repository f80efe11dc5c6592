#pragma once

#include "render/page_output.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// "Drucken im Maßstab": the reduction a print at the set scale is made at,
// with the size the drawing takes on paper and the pages that makes on the
// current printer. Until the user chooses one, it offers the least reduction
// that fits the drawing on one page; a reduction chosen is kept for the next
// print.
class TScalePrintForm : public QDialog {
public:
    explicit TScalePrintForm(QWidget* parent = nullptr);

    // The pages of a print at 1:ratio on the current printer.
    std::function<TrueScalePages(int ratio)> layOut;
    // The printer set-up of the program; the pages are told anew after it.
    std::function<void()> printerSetup;

    // The chosen reduction (1 for 1:1, 100 for 1:100).
    int Ratio() const;
    void SetRatio(int ratio);
    // Tells size and pages for the chosen reduction; OK only for a print of
    // at least one and at most kMaxPrintPages pages.
    void ShowPages();

    QLabel* Label1;
    QComboBox* RatioBox;
    QLabel* SizeLabel;
    QLabel* PagesLabel;
    QPushButton* PrintSetupBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The least reduction that fits one page, else the least one within the
    // page limit.
    void OfferFittingRatio();

    bool chosen_ = false; // the user chose a reduction
};
