#pragma once

#include "core/prompts.h"
#include "i18n/program_folder.h"
#include "i18n/translateunit.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Message boxes shown while a test runs.
class RecordingPrompts final : public MessagePrompts {
public:
    struct Shown {
        QString text;
        QString caption;
        MessageIcon icon;
        MessageButtons buttons;
    };
    std::vector<Shown> shown;

    MessageAnswer ShowMessage(const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        shown.push_back({text, caption, icon, buttons});
        return MessageAnswer::Ok;
    }
};

// Builds the bytes of a translation file by hand.
class FileBytes {
public:
    FileBytes& Int32(std::int32_t value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    FileBytes& Text(const QString& text) {
        Int32(static_cast<std::int32_t>(text.size()));
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return *this;
    }
    FileBytes& Raw(const QByteArray& raw) {
        bytes.append(raw);
        return *this;
    }
    // A row of the given columns followed by empty ones up to columns.
    FileBytes& Row(std::initializer_list<QString> texts, int columns = 30) {
        int written = 0;
        for (const QString& text : texts) {
            Text(text);
            ++written;
        }
        for (; written < columns; ++written)
            Int32(0);
        return *this;
    }
    QByteArray bytes;
};

// Every case starts with an empty table, German active, and a fresh program
// folder; the messages shown are recorded.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetProgpath(folder.path());
        SetPrompts(&prompts);
        SetCurrentLanguage(0);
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
