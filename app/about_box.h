#pragma once

#include <QDialog>

// "Info": the program icon, its name and the copyright line whose year
// placeholder is replaced by the current year when the box is created.
class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The copyright line as shown.
    QString CopyrightText() const;

private:
    class QLabel* copyright_;
};

// "XXXX" in text replaced by year.
QString ReplaceYearPlaceholder(QString text, int year);
