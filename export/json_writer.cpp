/*
 * Builds JSON text in one byte buffer, indented by two spaces per level. A stack of levels
 * records, for each open object or array, whether it is still empty and whether its items stay on
 * one line. NextItem runs before every key and value and uses that stack to place commas and line
 * breaks; afterKey_ lets the value that follows a Key skip that step. Begin and End calls must
 * pair up, and Finish ends the text with a newline.
 */
#include "json_writer.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>

void JsonWriter::Indent() {
    out_.append('\n');
    out_.append(QByteArray(qsizetype(levels_.size()) * 2, ' '));
}

void JsonWriter::NextItem() {
    // After a key, the value continues on the same line; for example Key("nr").Integer(3) gives
    // "nr": 3. At the top level, with no open level, nothing is added before the item.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty())
        return;
    Level& level = levels_.back();
    // Inline arrays separate items with ", " and no line break, giving [1.5, 2]; other containers
    // put each item on its own indented line.
    if (!level.empty)
        out_.append(level.inlineItems ? ", " : ",");
    if (!level.inlineItems)
        Indent();
    level.empty = false;
}

void JsonWriter::BeginObject() {
    NextItem();
    out_.append('{');
    levels_.push_back({false});
}

void JsonWriter::BeginArray(bool inlineItems) {
    NextItem();
    out_.append('[');
    levels_.push_back({inlineItems});
}

void JsonWriter::Close(char bracket) {
    const Level level = levels_.back();
    levels_.pop_back();
    // An empty container closes on the same line as {} or [], and an inline one closes without a
    // line break.
    if (!level.empty && !level.inlineItems)
        Indent();
    out_.append(bracket);
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::EndArray() {
    Close(']');
}

JsonWriter& JsonWriter::Key(const char* key) {
    NextItem();
    WriteString(QString::fromLatin1(key));
    out_.append(": ");
    afterKey_ = true;
    return *this;
}

void JsonWriter::Number(double value) {
    NextItem();
    // JSON has no NaN or infinity, so such values are written as null.
    if (!std::isfinite(value)) {
        out_.append("null");
        return;
    }
    char digits[32];
    // to_chars with no format gives the shortest text that reads back as the same double, so 0.1
    // stays 0.1; 32 characters hold any double.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end - digits);
}

void JsonWriter::Integer(std::int64_t value) {
    NextItem();
    out_.append(QByteArray::number(static_cast<qlonglong>(value)));
}

void JsonWriter::Bool(bool value) {
    NextItem();
    out_.append(value ? "true" : "false");
}

void JsonWriter::String(QStringView text) {
    NextItem();
    WriteString(text);
}

void JsonWriter::WriteString(QStringView text) {
    out_.append('"');
    qsizetype plain = 0; // start of the code units not yet written
    const auto flush = [&](qsizetype upTo) {
        out_.append(text.sliced(plain, upTo - plain).toUtf8());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A valid surrogate pair stays in the plain run and is encoded by toUtf8 along with the
        // text around it.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // a whole pair is plain text
            continue;
        }
        const bool lone = QChar::isSurrogate(unit);
        if (!lone && unit >= 0x20 && unit != u'"' && unit != u'\\')
            continue;
        flush(i);
        plain = i + 1;
        switch (unit) {
        case u'"':
            out_.append("\\\"");
            break;
        case u'\\':
            out_.append("\\\\");
            break;
        case u'\n':
            out_.append("\\n");
            break;
        case u'\t':
            out_.append("\\t");
            break;
        case u'\r':
            out_.append("\\r");
            break;
        default: {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", unsigned(unit));
            out_.append(code);
        }
        }
    }
    flush(text.size());
    out_.append('"');
}

QByteArray JsonWriter::Finish() {
    out_.append('\n');
    return out_;
}
