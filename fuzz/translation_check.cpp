/*
 * Loads the bytes as a translation file while counting the messages the load shows, then saves the
 * rows, loads that save and saves once more. A damaged file must show exactly one message and an
 * intact file none, and the row count is capped by the input size. The second save must repeat the
 * first one's bytes.
 */
#include "reader_checks.h"

#include "core/prompts.h"
#include "i18n/translation_file.h"

namespace {

// Counts the messages a load shows instead of showing them.
class CountedPrompts final : public MessagePrompts {
public:
    // Becomes the active prompts when made and puts the previous ones back when destroyed, so it
    // counts only while the check runs.
    CountedPrompts() : previous_(CurrentPrompts()) { SetPrompts(this); }
    ~CountedPrompts() override { SetPrompts(&previous_); }
    MessageAnswer ShowMessage(const QString&, const QString&, MessageIcon,
                              MessageButtons) override {
        ++shown;
        return MessageAnswer::Ok;
    }
    int shown = 0;

private:
    MessagePrompts& previous_;
};

// Releases its rows on every return path of the check.
class Table {
public:
    ~Table() { ReleaseTable(rows); }
    TranslationRow* cursor = nullptr;
    TranslationTable rows{&cursor};
};

bool SameTexts(const TranslationTable& a, const TranslationTable& b) {
    if (a.count() != b.count())
        return false;
    for (std::uint32_t r = 0; r < a.count(); ++r)
        for (int c = 0; c < TranslationColumns; ++c)
            if (SlotText(a.at(r), c) != SlotText(b.at(r), c))
                return false;
    return true;
}

} // namespace

Verdict CheckTranslationFile(std::span<const std::uint8_t> input) {
    CountedPrompts prompts;
    Table read;
    const TranslationLoad load =
        LoadTranslationFile(ScratchFile(QStringLiteral("translate.dat"), input), read.rows);
    if (load == TranslationLoad::Missing || load == TranslationLoad::Unreadable)
        return "a file that is there and fits memory was not read";
    if (prompts.shown != (load == TranslationLoad::Damaged ? 1 : 0))
        return "the corruption message was not shown exactly once for a damaged file";
    // Every row takes at least one count of 4 bytes; the row a fault cuts
    // short counts too.
    if (input.size() >= 8 && read.rows.count() > (input.size() - 8) / 4 + 1)
        return "more rows than the file can hold";

    const QString savedPath = ScratchFile(QStringLiteral("saved.dat"), {});
    if (!SaveTranslationFile(savedPath, read.rows))
        return "what was read cannot be saved";
    const QByteArray saved = FileContents(savedPath);
    Table again;
    // Loading the save must not show a message beyond the one a damaged input may already have
    // shown.
    if (LoadTranslationFile(savedPath, again.rows) != TranslationLoad::Loaded || prompts.shown > 1)
        return "the saved file does not load as a whole";
    if (!SameTexts(read.rows, again.rows))
        return "the saved file reads back different";
    if (!SaveTranslationFile(savedPath, again.rows) || FileContents(savedPath) != saved)
        return "saving what was read back gives other bytes";
    // Only a file that loaded whole counts as taken.
    return load == TranslationLoad::Loaded ? Verdict::Taken() : Verdict();
}
