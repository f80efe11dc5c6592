/*
 * Replays stored inputs through each reader check and keys the verdicts by file name. Seeds
 * written by the program's own writers must be taken with no fault. Past fuzz findings may be
 * refused, but must never fault.
 */
#include "fuzz/reader_checks.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Every file of folder/<check> through the check; the verdicts by file name.
std::map<std::string, Verdict> Replay(const ReaderCheck& check, const QString& folder) {
    // Each check's inputs lie in a subfolder named after it.
    const QDir inputs(folder + QLatin1Char('/') + QLatin1String(check.name));
    std::map<std::string, Verdict> verdicts;
    for (const QString& name : inputs.entryList(QDir::Files)) {
        const QByteArray bytes = FileContents(inputs.filePath(name));
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        verdicts[name.toStdString()] = check.check({data, std::size_t(bytes.size())});
    }
    return verdicts;
}

class ReaderCheckTest : public ::testing::TestWithParam<ReaderCheck> {};

} // namespace

// Test names and messages show the check by its name.
void PrintTo(const ReaderCheck& check, std::ostream* out) {
    *out << check.name;
}

namespace {

TEST_P(ReaderCheckTest, SeedsMadeByOurWritersAreTakenAndReadBackEqual) {
    const auto verdicts = Replay(GetParam(), QStringLiteral(TARNIVO_SEED_CORPORA));
    // A missing seed folder gives no verdicts and would otherwise pass unnoticed.
    EXPECT_FALSE(verdicts.empty()) << "no seeds";
    for (const auto& [name, verdict] : verdicts) {
        EXPECT_EQ(verdict.fault, "") << name;
        EXPECT_TRUE(verdict.taken) << name << " was refused";
    }
}

// Each instance is named after its check.
INSTANTIATE_TEST_SUITE_P(EveryReader, ReaderCheckTest, ::testing::ValuesIn(ReaderChecks()),
                         [](const auto& test) { return std::string(test.param.name); });

// Past findings are damaged files: refused or taken, but soundly.
TEST(FuzzFindings, EveryPastFindingIsHandledSoundly) {
    int replayed = 0;
    for (const ReaderCheck& check : ReaderChecks())
        for (const auto& [name, verdict] : Replay(check, QStringLiteral(TARNIVO_FINDINGS))) {
            EXPECT_EQ(verdict.fault, "") << check.name << "/" << name;
            ++replayed;
        }
    // Fails when no finding was found at all, for instance when the folder path is wrong.
    EXPECT_GT(replayed, 0);
}

} // namespace
