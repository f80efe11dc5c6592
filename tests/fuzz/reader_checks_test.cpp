#include "fuzz/reader_checks.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

// Every file of folder/<check> through the check; the number of files.
int Replay(const ReaderCheck& check, const QString& folder) {
    const QDir inputs(folder + QLatin1Char('/') + QLatin1String(check.name));
    int replayed = 0;
    for (const QString& name : inputs.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = FileContents(inputs.filePath(name));
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        EXPECT_EQ(check.check({data, std::size_t(bytes.size())}), "");
        ++replayed;
    }
    return replayed;
}

class ReaderCheckTest : public ::testing::TestWithParam<ReaderCheck> {};

TEST_P(ReaderCheckTest, SeedsMadeByOurWritersReadBackEqual) {
    EXPECT_GT(Replay(GetParam(), QStringLiteral(TARNIVO_SEED_CORPORA)), 0) << "no seeds";
}

TEST_P(ReaderCheckTest, EveryPastFindingIsHandledSoundly) {
    Replay(GetParam(), QStringLiteral(TARNIVO_FINDINGS));
}

INSTANTIATE_TEST_SUITE_P(EveryReader, ReaderCheckTest, ::testing::ValuesIn(ReaderChecks()),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
