#pragma once

#include <QString>

class QDialog;
class QWidget;

// A question for a file name: the dialog that asks (its object name, such as
// "OpenDialog1"), its filter in Qt's form, the suffix added to a name typed
// without one, and where it starts (a folder, or a file it preselects).
struct FileQuestion {
    QString dialogName;
    QString filter;
    QString defaultSuffix;
    QString startAt;
};

// Every modal dialog of the main window runs through this seam. The program
// runs the real dialogs; end-to-end tests fill in the same dialog objects and
// answer for the user instead of entering a nested event loop.
class WindowPrompts {
public:
    virtual ~WindowPrompts() = default;
    // Shows the dialog modally; true when it was confirmed.
    virtual bool Run(QDialog& dialog) = 0;
    // An open dialog for an existing file; empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const FileQuestion& question) = 0;
    // A save dialog in an existing folder that asks before an existing file
    // is replaced; empty when cancelled.
    virtual QString SaveFileName(QWidget* parent, const FileQuestion& question) = 0;
};

// The real dialogs.
class DialogWindowPrompts final : public WindowPrompts {
public:
    bool Run(QDialog& dialog) override;
    QString OpenFileName(QWidget* parent, const FileQuestion& question) override;
    QString SaveFileName(QWidget* parent, const FileQuestion& question) override;
};
