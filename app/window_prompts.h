#pragma once

#include <QString>

class QDialog;
class QWidget;

// Every modal dialog of the main window runs through this seam. The program
// runs the real dialogs; end-to-end tests fill in the same dialog objects and
// answer for the user instead of entering a nested event loop.
class WindowPrompts {
public:
    virtual ~WindowPrompts() = default;
    // Shows the dialog modally; true when it was confirmed.
    virtual bool Run(QDialog& dialog) = 0;
    // The picture open dialog (Qt filter string); empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& filter,
                                 const QString& defaultSuffix) = 0;
};

// The real dialogs.
class DialogWindowPrompts final : public WindowPrompts {
public:
    bool Run(QDialog& dialog) override;
    QString OpenFileName(QWidget* parent, const QString& filter,
                         const QString& defaultSuffix) override;
};
