#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstdint>
#include <vector>

// Writes JSON with keys in the order they are given, indented two blanks per
// level. Numbers take their shortest form that reads back as the same double
// (null for infinities and NaN, which JSON cannot hold); texts are UTF-8 with
// every code unit kept: control characters and lone surrogates are escaped.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    // Items of an inline array share one line ("[1.5, 2]").
    void BeginArray(bool inlineItems = false);
    void EndArray();
    // The key of the next member; the value follows (json.Key("x").Number(1)).
    JsonWriter& Key(const char* key);

    void Number(double value);
    void Integer(std::int64_t value);
    void Bool(bool value);
    void String(QStringView text);

    // The text written, ending in a line break.
    QByteArray Finish();

private:
    struct Level {
        bool inlineItems;
        bool empty = true;
    };
    // Separates the next item from the one before and indents it.
    void NextItem();
    void Close(char bracket);
    void WriteString(QStringView text);
    void Indent();

    QByteArray out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};
