#pragma once

#include "scale_calibration.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TShownNumberEdit;

// The scale dialog "Maßstab": pixels and the units they correspond to, the
// unit name, the display of the reference line, and the list of named scales
// that can be stored, recalled and deleted. Closing it by OK or by the close
// box makes no difference: the caller takes the values either way.
class TmassstabForm : public QDialog {
public:
    explicit TmassstabForm(QWidget* parent = nullptr);

    // The named scales, in list order. Setting replaces the list in one batch.
    void SetNamedScales(const std::vector<NamedScale>& scales);
    std::vector<NamedScale> NamedScales() const;

    // Shows scale and the check mark of "Anzeigen"; the numbers appear with
    // the fields' decimals.
    void Fill(const Scale& scale, bool showScaleLine);
    // The entries as shown.
    ScaleDialogValues Values() const;
    // "Maßstab speichern": appends a row for the entries.
    void BitBtn2Click();
    // "Maßstab zurückholen": puts the selected row into the fields.
    void BitBtn3Click();
    // "Löschen": removes the selected row.
    void BitBtn4Click();
    // Both number fields show KommaEd's value as their decimals.
    void KommaEdChange();

    QLabel* Label1;
    TShownNumberEdit* PixelEd;
    QLabel* Label2;
    TShownNumberEdit* entsprichted;
    QComboBox* EinheitEd;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QLabel* Label3;
    QLineEdit* NameEd;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QTreeWidget* ListView1;
    QLabel* Label4;
    QSpinBox* KommaEd;

protected:
    // The real length is what the user enters after drawing a reference line:
    // that field has the focus, its text selected.
    void showEvent(QShowEvent* event) override;

private:
    void CreateComponents();
    void LayOut();
    void Connect();
    // The selected row; shows message 29 and gives null when there is none.
    QTreeWidgetItem* SelectedRowOrComplain();
};
