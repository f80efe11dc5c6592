#pragma once

#include "translation_row.h"

#include <array>
#include <cstdint>

// One index entry: a copy of a row's column 0 as it was when the entry was
// made, and the number of that row.
struct IndexEntry {
    char16_t* text;
    std::int32_t row;
};

// Lookup index of the translation table: 256 buckets chosen by the low 8 bits
// of the first code unit of the German text, scanned linearly. All buckets
// share one entry cursor.
class TranslationIndex {
public:
    static constexpr int BucketCount = 256;

    TranslationIndex();
    ~TranslationIndex();
    TranslationIndex(const TranslationIndex&) = delete;
    TranslationIndex& operator=(const TranslationIndex&) = delete;

    // Bucket of a non-empty text.
    static int BucketOf(QStringView text) { return text.front().unicode() & 0xFF; }

    // Makes one entry for every row with a non-empty column 0, in row order,
    // then sorts each bucket. The index must be empty.
    void Build(const TranslationTable& table);

    // Row of the first entry of key's bucket whose text equals key code unit
    // for code unit; -1 when there is none. The key must not be empty.
    std::int32_t Find(QStringView key) const;

    // Appends {copy of key, row} behind the entries of key's bucket, unsorted.
    // False when the array could not grow (already reported by it).
    bool Append(QStringView key, std::int32_t row);

    // Row k has left the table: its entries go, and every entry naming a row
    // behind it is renumbered so that it keeps naming the row with its text.
    void RemoveRow(std::int32_t k);

    // Releases every entry.
    void Clear();

    // Sorts entries L … R of bucket b in ascending ordinal order with a
    // quicksort of middle pivot and crossing indices. Entries with the same
    // text end up in the order this exact procedure gives, which decides
    // which of several rows with the same German text a lookup returns.
    void SortIndexBucket(int b, std::int32_t L, std::int32_t R);

private:
    IndexEntry* aentry = nullptr;
    std::array<TDynaArray<IndexEntry>, BucketCount> buckets;
};
