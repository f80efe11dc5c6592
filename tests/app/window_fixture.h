#pragma once

#include "app/app_windows.h"
#include "app/main_form.h"
#include "app/window_prompts.h"
#include "core/prompts.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Answers the window's modal dialogs: each Run hands the real dialog object
// to the script, which fills it in and says whether it was confirmed.
class ScriptedWindowPrompts final : public WindowPrompts {
public:
    std::function<bool(QDialog&)> onRun = [](QDialog&) { return false; };
    QString openAnswer; // empty: the open dialog is cancelled
    QString saveAnswer; // empty: the save dialog is cancelled
    FileQuestion lastQuestion;
    int runs = 0;
    int opens = 0;
    int saves = 0;

    bool Run(QDialog& dialog) override {
        ++runs;
        return onRun(dialog);
    }
    QString OpenFileName(QWidget*, const FileQuestion& question) override {
        ++opens;
        lastQuestion = question;
        return openAnswer;
    }
    QString SaveFileName(QWidget*, const FileQuestion& question) override {
        ++saves;
        lastQuestion = question;
        return saveAnswer;
    }
};

// A wheel turn over target as the window system delivers it: to the window,
// which hands it to the widget under the pointer (at, in target's
// coordinates; its centre when not given).
void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           std::optional<QPoint> at = std::nullopt);

// A grey PNG picture of that size.
bool WritePicture(const QString& path, int width, int height);

// Message boxes: each text is recorded and answered with the next of
// answers, or with answer once those are used up.
class RecordedMessages final : public MessagePrompts {
public:
    QStringList texts;
    std::deque<MessageAnswer> answers;
    MessageAnswer answer = MessageAnswer::No;
    MessageAnswer ShowMessage(const QString& text, const QString&, MessageIcon,
                              MessageButtons) override {
        texts << text;
        if (answers.empty())
            return answer;
        const MessageAnswer next = answers.front();
        answers.pop_front();
        return next;
    }
};

// Every window of the program, shown offscreen, with the program folder, the
// per-user data folder and the window settings in a temporary folder and all
// dialogs scripted.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the windows (again, after a restart), with these
    // program arguments.
    void Start(const QStringList& commandLine = {QStringLiteral("tarnivo")});
    void Stop();
    TMainForm& Main() { return *windows->MainForm; }

    // Surface presses in surface coordinates, the way a user's clicks arrive
    // (QTest reads (0, 0) as the centre of the surface).
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Move(int x, int y);
    void DragOnSurface(int fromX, int fromY, int toX, int toY);
    // Left or right Ctrl as the keyboard reports it (X11 key symbols).
    void KeyCtrl(bool press, bool left);

    QString TempPath(const QString& name) const { return dir.filePath(name); }
    // The window settings of these runs, never the user's own.
    QString SettingsPath() const {
        return dir.filePath(QStringLiteral("config/Orvane/Tarnivo.ini"));
    }

    QTemporaryDir dir;
    ScriptedWindowPrompts dialogs;
    RecordedMessages messages;
    std::unique_ptr<TarnivoWindows> windows;
    QByteArray savedDataHome;
};
