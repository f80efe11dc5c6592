#pragma once

#include "editor/massstab_form.h"
#include "editor/shown_number_edit.h"
#include "files/options_file.h"
#include "i18n/program_folder.h"
#include "i18n/translateunit.h"
#include "tests/support/recording_prompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

// A scale dialog with the translation table, the program folder and the
// options folder in temporary folders; message boxes are recorded.
class ScaleDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programFolder.isValid() && dataFolder.isValid());
        SetProgpath(programFolder.path());
        SetUserDataFolder(dataFolder.path());
        SetPrompts(&prompts);
        SetCurrentLanguage(0);
        InitTranslation();
        dialog = std::make_unique<TmassstabForm>();
    }
    void TearDown() override {
        dialog.reset();
        DoneTranslation();
        SetPrompts(nullptr);
        SetUserDataFolder(std::nullopt);
        SetProgpath(QString());
    }

    static QString Shown(TShownNumberEdit* field) { return field->findChild<QLineEdit*>()->text(); }
    static void Type(TShownNumberEdit* field, const QString& text) {
        field->findChild<QLineEdit*>()->setText(text);
    }
    // As a click on the row does: it becomes current and the only one selected.
    void Select(int row) {
        dialog->ListView1->setCurrentItem(dialog->ListView1->topLevelItem(row));
    }

    QTemporaryDir programFolder;
    QTemporaryDir dataFolder;
    RecordingPrompts prompts;
    std::unique_ptr<TmassstabForm> dialog;
};
