// Lookups in and loading of a 5000-row translation table, each beside a
// baseline on the same data: a std::unordered_map lookup of the same keys, and
// reading the same file into an unordered_map.
#include "core/byte_stream.h"
#include "i18n/program_folder.h"
#include "i18n/translateunit.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Both the number of distinct keys MakeKeys produces and the row count written into the file. The
// lookup loops index lookupOrder modulo Rows, so 1,000,000 lookups cycle through the 5000 keys 200
// times.
constexpr int Rows = 5000;
constexpr int LookupsPerIteration = 1'000'000;

// Distinct German-looking interface texts whose first letters spread over the
// buckets as capitalised words do.
std::vector<QString> MakeKeys() {
    // Sixteen syllables, chosen by random() % 16. A key is one capital letter, then 2 to 5
    // syllables, and in about one case in three " anzeigen".
    const char* syllables[] = {"ab", "stand",  "nei",  "gung", "win",  "kel", "recht", "eck",
                               "be", "schrif", "tung", "ein",  "heit", "mas", "stab",  "lin"};
    // A fixed seed gives the same keys, and so the same file, on every run.
    std::mt19937 random(42);
    std::vector<QString> keys;
    // Duplicates are rejected: emplace reports second as false for a key already present. The loop
    // therefore runs until Rows distinct keys exist.
    std::unordered_map<QString, int> seen;
    while (static_cast<int>(keys.size()) < Rows) {
        // The first character is spread over A to Z.
        QString key(QChar(static_cast<char16_t>(u'A' + random() % 26)));
        const int parts = 2 + static_cast<int>(random() % 4);
        for (int p = 0; p < parts; ++p)
            key += QLatin1String(syllables[random() % 16]);
        if (random() % 3 == 0)
            key += QStringLiteral(" anzeigen");
        if (seen.emplace(key, 0).second)
            keys.push_back(key);
    }
    return keys;
}

// Shared by the file writer and the unordered_map baseline, so both give the same English text for
// a key.
QString EnglishOf(const QString& key) {
    return QStringLiteral("en ") + key;
}

// The keys, a 5000-row file with German, English and Italian columns in a
// temporary program folder, and the keys in lookup order.
struct Data {
    QTemporaryDir folder;
    std::vector<QString> keys = MakeKeys();
    std::vector<QString> lookupOrder;

    // SetProgpath points the program folder at the temporary directory, and FilePath() lies in
    // that same folder. The file holds an Int32 column count of 30 and an Int32 row count. Each
    // row then has 30 stored strings: the key, the English text, the Italian text and 27 empty
    // ones.
    Data() {
        SetProgpath(folder.path());
        MemorySink file;
        file.WriteInt32(30);
        file.WriteInt32(Rows);
        for (const QString& key : keys) {
            WriteFileString(file, key);
            WriteFileString(file, EnglishOf(key));
            WriteFileString(file, QStringLiteral("it ") + key);
            // Columns 3 to 29 are stored as empty strings of count 0, so every row has the 30
            // entries the header promises.
            for (int c = 3; c < 30; ++c)
                WriteFileString(file, QString());
        }
        QFile out(FilePath());
        out.open(QIODevice::WriteOnly);
        out.write(reinterpret_cast<const char*>(file.Bytes().data()),
                  static_cast<qint64>(file.Bytes().size()));
        out.close();
        lookupOrder = keys;
        // Shuffled with its own fixed seed, so keys are looked up in an order unrelated to
        // insertion order, yet the same on every run.
        std::shuffle(lookupOrder.begin(), lookupOrder.end(), std::mt19937(7));
    }
    QString FilePath() const { return folder.filePath(QStringLiteral("translate.dat")); }
};

// The function-local static builds the data once, on first use, and every benchmark in the process
// shares it.
Data& TheData() {
    static Data data;
    return data;
}

void Lookups(benchmark::State& state, std::int32_t language) {
    Data& data = TheData();
    // The table is loaded before the language is chosen: index 0 for the German benchmark, 1 for
    // the English one.
    InitTranslation();
    SetCurrentLanguage(language);
    QString result;
    for (auto _ : state) {
        for (int i = 0; i < LookupsPerIteration; ++i) {
            TranslateText(data.lookupOrder[i % Rows], result);
            benchmark::DoNotOptimize(result);
        }
    }
    // Checked after the timed loop: a row count other than Rows means the lookups changed the
    // table, and the run is marked failed.
    if (TranslationRowCount() != Rows)
        state.SkipWithError("a lookup appended a row");
    // The language is set back to 0, so a later benchmark in the same process starts from the same
    // state.
    SetCurrentLanguage(0);
    state.SetItemsProcessed(state.iterations() * LookupsPerIteration);
}

void BM_TranslateText_German(benchmark::State& state) {
    Lookups(state, 0);
}

void BM_TranslateText_English(benchmark::State& state) {
    Lookups(state, 1);
}

void BM_Baseline_UnorderedMapLookup(benchmark::State& state) {
    Data& data = TheData();
    std::unordered_map<QString, QString> map;
    for (const QString& key : data.keys)
        map.emplace(key, EnglishOf(key));
    QString result;
    for (auto _ : state) {
        for (int i = 0; i < LookupsPerIteration; ++i) {
            // Every key in lookupOrder is in map, because lookupOrder is a permutation of keys, so
            // find never returns end here.
            result = map.find(data.lookupOrder[i % Rows])->second;
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * LookupsPerIteration);
}

void BM_LoadTranslation(benchmark::State& state) {
    // Called only so that the file exists and the program folder is set before the first timed
    // load.
    TheData();
    for (auto _ : state) {
        // Each iteration reloads the whole table, so the time includes reading the file.
        InitTranslation();
        benchmark::DoNotOptimize(TranslationRowCount());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Baseline_ReadFileIntoUnorderedMap(benchmark::State& state) {
    Data& data = TheData();
    for (auto _ : state) {
        QFile in(data.FilePath());
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        // MemorySource views the QByteArray without owning it; bytes stays alive for the whole
        // iteration.
        MemorySource source(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        std::int32_t columns = 0;
        std::int32_t rows = 0;
        source.ReadInt32(columns);
        source.ReadInt32(rows);
        std::unordered_map<QString, std::vector<QString>> map;
        for (std::int32_t r = 0; r < rows; ++r) {
            std::vector<QString> row(static_cast<std::size_t>(columns));
            for (QString& text : row)
                ReadFileString(source, text);
            // The key is copied out of row[0] before row is moved into the map.
            QString key = row[0];
            map.emplace(std::move(key), std::move(row));
        }
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(BM_TranslateText_German)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateText_English)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_UnorderedMapLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTranslation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_ReadFileIntoUnorderedMap)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
