#include "reader_checks.h"

#include "files/settings_store.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString kGroups[] = {kMainFormGroup, kNachkommaFormGroup, kMassstabFormGroup,
                           kPrintFormGroup};

// Value names the windows store, of every form.
const char* const kNames[] = {
    "Anzeigen1_Checked",
    "ShowPicCheck_Checked",
    "FontDialog1_FontName",
    "FontDialog1_FontHeight",
    "FontDialog1_FontStyle",
    "FontDialog1_FontColor",
    "Shape1_BrushColor",
    "Shape1_BrushStyle",
    "WidthEd_Value",
    "PfeillangEd_Value",
    "ListView1_Width",
    "Nach2Ed_Value",
    "NachEd_Value",
    "KommaEd_Value",
    "PixelEd_Decimal",
    "UseFullCheck_Alignment",
    "BreitEdit_Value",
    "ShowCmd",
    "NormPos",
};

const QString kWrittenName = QStringLiteral("FuzzCheck_Value");

// Everything the store gives for the names above, in every form it reads.
struct Values {
    std::vector<std::optional<QString>> texts;
    std::vector<std::optional<std::int64_t>> integers;
    std::vector<std::optional<double>> numbers;
    std::vector<std::optional<bool>> flags;
    std::vector<std::optional<std::uint32_t>> colours;
    std::vector<std::optional<WindowPlacement>> placements;

    bool operator==(const Values&) const = default;
};

Values Read(const SettingsStore& store) {
    Values v;
    for (const QString& group : kGroups) {
        for (const char* name : kNames) {
            // What Integer, Number, Flag and Rgb give: the text through the
            // parser of each (one look-up instead of five keeps fuzzing fast).
            const std::optional<QString> text = store.Text(group, QLatin1String(name));
            v.texts.push_back(text);
            v.integers.push_back(text ? ParseInteger(*text) : std::nullopt);
            v.numbers.push_back(text ? ParseNumber(*text) : std::nullopt);
            v.flags.push_back(text ? ParseFlag(*text) : std::nullopt);
            v.colours.push_back(text ? ParseRgb(*text) : std::nullopt);
        }
        v.placements.push_back(store.Placement(group));
    }
    return v;
}

std::string CheckValues(const Values& v) {
    for (const auto& number : v.numbers)
        if (number && !std::isfinite(*number))
            return "a number that is not finite";
    for (const auto& colour : v.colours)
        if (colour && *colour > 0xFFFFFF)
            return "a colour beyond 24 bits";
    for (const auto& placement : v.placements)
        if (placement && placement->normal && placement->normal->isEmpty())
            return "an empty window rectangle";
    return {};
}

} // namespace

// The file is read as the windows read it, then one value is written as the
// windows write theirs: every other value must read the same afterwards.
Verdict CheckSettingsFile(std::span<const std::uint8_t> input) {
    const QString path = ScratchFile(QStringLiteral("Tarnivo.ini"), input);
    Values before;
    {
        const SettingsStore store(path);
        before = Read(store);
    }
    if (std::string fault = CheckValues(before); !fault.empty())
        return fault;
    {
        SettingsStore store(path);
        store.SetNumber(kPrintFormGroup, kWrittenName, 1.5);
        if (!store.Commit())
            return "a change to a writable file was not written";
    }
    const SettingsStore after(path);
    if (after.Number(kPrintFormGroup, kWrittenName) != 1.5)
        return "the written value reads back different";
    if (Read(after) != before)
        return "writing one value changed others";
    return Verdict::Taken(); // reading never fails
}
