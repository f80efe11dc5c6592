/*
 * Fixture shared by the translation tests: each test gets its own temporary program folder, where
 * translate.dat is written and read, and a RecordingPrompts that stores every message instead of
 * showing it.
 */
#pragma once

#include "core/prompts.h"
#include "i18n/program_folder.h"
#include "i18n/translateunit.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_prompts.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Every case starts with an empty table, German active, and a fresh program
// folder; the messages shown are recorded.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetProgpath(folder.path());
        SetPrompts(&prompts);
        SetCurrentLanguage(0);
        // The table is reached through free functions rather than the fixture, so it is emptied
        // here and in TearDown to keep one test's rows out of the next.
        DoneTranslation();
    }
    void TearDown() override {
        DoneTranslation();
        SetCurrentLanguage(0);
        SetPrompts(nullptr);
        SetProgpath(QString());
    }

    QString FilePath() const { return folder.filePath(QStringLiteral("translate.dat")); }

    void WriteFile(const QByteArray& bytes) const {
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray ReadFile() const {
        QFile file(FilePath());
        // A missing or unreadable file reads as an empty array.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // Loads a table from the given file bytes.
    void InitFrom(const QByteArray& bytes) {
        WriteFile(bytes);
        InitTranslation();
    }

    QTemporaryDir folder;
    RecordingPrompts prompts;
};
