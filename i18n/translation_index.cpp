#include "translation_index.h"

#include <utility>

namespace {

// Ordinal comparison of two zero-terminated texts over unsigned 16-bit code
// units; a prefix is smaller than the longer text.
int CompareTexts(const char16_t* a, const char16_t* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

// Whether the zero-terminated text holds exactly the code units of key. The
// terminator is checked before it could be passed, so a key with an embedded
// U+0000 never matches and nothing behind the text is read.
bool EqualsKey(const char16_t* text, QStringView key) {
    const char16_t* units = key.utf16();
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (text[i] != units[i] || text[i] == 0)
            return false;
    }
    return text[key.size()] == 0;
}

} // namespace

TranslationIndex::TranslationIndex() {
    for (auto& bucket : buckets)
        bucket.outeraobj = &aentry;
}

TranslationIndex::~TranslationIndex() {
    Clear();
}

void TranslationIndex::Build(const TranslationTable& table) {
    for (std::uint32_t r = 0; r < table.count(); ++r) {
        const QStringView german = SlotText(table.at(r), 0);
        if (!german.isEmpty() && !Append(german, static_cast<std::int32_t>(r)))
            break;
    }
    for (int b = 0; b < BucketCount; ++b) {
        if (buckets[b].count() > 0)
            SortIndexBucket(b, 0, static_cast<std::int32_t>(buckets[b].count() - 1));
    }
}

std::int32_t TranslationIndex::Find(QStringView key) const {
    const TDynaArray<IndexEntry>& bucket = buckets[BucketOf(key)];
    const IndexEntry* entries = bucket.data();
    // Texts in one bucket mostly share their first code unit and part ways at
    // the second; testing both up front keeps the scan of a mismatch short.
    // Every indexed text is non-empty, so its second unit (perhaps the
    // terminator) exists.
    const char16_t first = key.utf16()[0];
    const char16_t second = key.size() > 1 ? key.utf16()[1] : u'\0';
    for (std::uint32_t e = 0; e < bucket.count(); ++e) {
        const char16_t* text = entries[e].text;
        if (text[0] == first && text[1] == second && EqualsKey(text, key))
            return entries[e].row;
    }
    return -1;
}

bool TranslationIndex::Append(QStringView key, std::int32_t row) {
    IndexEntry* entry = buckets[BucketOf(key)].Add();
    if (!entry)
        return false;
    entry->text = NewTextCopy(key);
    entry->row = row;
    return true;
}

void TranslationIndex::RemoveRow(std::int32_t k) {
    for (auto& bucket : buckets) {
        for (std::int32_t e = static_cast<std::int32_t>(bucket.count()) - 1; e >= 0; --e) {
            IndexEntry& entry = bucket.at(e);
            if (entry.row == k) {
                char16_t* text = entry.text;
                if (bucket.Delete(e))
                    FreeText(text);
            } else if (entry.row > k) {
                --entry.row;
            }
        }
    }
}

void TranslationIndex::Clear() {
    for (auto& bucket : buckets) {
        for (std::uint32_t e = 0; e < bucket.count(); ++e)
            FreeText(bucket.at(e).text);
        bucket.Clear();
    }
}

void TranslationIndex::SortIndexBucket(int b, std::int32_t L, std::int32_t R) {
    TDynaArray<IndexEntry>& bucket = buckets[b];
    // The two parts left by a partition are disjoint, so sorting them in
    // either order gives the same result. Recursing into the smaller part and
    // looping on the larger one keeps the stack depth below log2(count) even
    // for unlucky input.
    for (;;) {
        std::int32_t I = L;
        std::int32_t J = R;
        // The middle entry, (L + R) div 2 written so that it cannot overflow.
        // Entries are swapped as whole records while the pivot text stays
        // where it is in memory, so its pointer serves as the copy.
        const char16_t* P = bucket.at(L + (R - L) / 2).text;
        do {
            while (CompareTexts(bucket.at(I).text, P) < 0)
                ++I;
            while (CompareTexts(bucket.at(J).text, P) > 0)
                --J;
            if (I <= J) {
                std::swap(bucket.at(I), bucket.at(J));
                ++I;
                --J;
            }
        } while (I <= J);

        if (J - L < R - I) {
            if (L < J)
                SortIndexBucket(b, L, J);
            if (I >= R)
                return;
            L = I;
        } else {
            if (I < R)
                SortIndexBucket(b, I, R);
            if (L >= J)
                return;
            R = J;
        }
    }
}
