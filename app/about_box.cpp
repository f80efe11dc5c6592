#include "about_box.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

QString ReplaceYearPlaceholder(QString text, int year) {
    // Works on the by-value copy and returns it. Every occurrence is replaced, and a text without
    // the placeholder comes back unchanged.
    return text.replace(QStringLiteral("XXXX"), QString::number(year));
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(QIcon(QStringLiteral(":/icons/tarnivo.svg")).pixmap(64, 64));

    auto* name = new QLabel(QStringLiteral("<b>Orvane Tarnivo</b>"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    auto* version = new QLabel(QStringLiteral("Version 1.0"), this);
    version->setObjectName(QStringLiteral("Version"));
    // The year is read from the system date only here, so the label keeps the year the box was
    // built in.
    copyright_ = new QLabel(ReplaceYearPlaceholder(QStringLiteral("Copyright © XXXX Orvane"),
                                                   QDate::currentDate().year()),
                            this);
    copyright_->setObjectName(QStringLiteral("Copyright"));
    auto* comments = new QLabel(QStringLiteral("Messen auf Bildern, Plänen und Fotos."), this);
    comments->setObjectName(QStringLiteral("Comments"));

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version);
    text->addWidget(copyright_);
    text->addWidget(comments);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Fixed once every widget is in the layout; called earlier, it would measure an incomplete
    // layout.
    setFixedSize(sizeHint());
}

QString TAboutBox::CopyrightText() const {
    return copyright_->text();
}
