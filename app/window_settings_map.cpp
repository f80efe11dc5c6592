/*
 * Builds the settings binder for each of four windows. Each builder creates a WindowSettings for
 * the window's group and adds one binding per kept value. It uses the ready-made check, spin and
 * alignment bindings where they fit, and its own restorer–saver pairs for the label font, the
 * swatch, the results list width and the decimals of two number fields. Helpers translate between
 * program values and stored texts: colours swap their outer bytes, brush styles and pitches map
 * through name tables, and font styles are written as a bracketed set. The closures hold
 * references to the form and its controls, so a returned binder must not outlive its form.
 */
#include "window_settings_map.h"

#include "color_swatch.h"
#include "main_form.h"
#include "nachkomma_form.h"
#include "number_spin.h"

#include "core/rounding.h"
#include "editor/massstab_form.h"
#include "editor/shown_number_edit.h"
#include "render/print_form.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStringList>
#include <QTreeView>

#include <array>
#include <utility>

namespace {

// Stored colours read #rrggbb; the program's colours are 0x00BBGGRR.
std::uint32_t RgbOf(TColor color) {
    // Swaps the lowest and third bytes and drops the top byte. For example, 0x00123456 (blue 0x12,
    // green 0x34, red 0x56) becomes 0x563412.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
TColor ColorOf(std::uint32_t rgb) {
    // Any bits above the low three bytes of a stored value are dropped.
    return RgbOf(rgb); // the same swap of the outer bytes
}

template <typename Value, std::size_t N>
std::optional<Value> Named(const std::array<std::pair<const char*, Value>, N>& names,
                           const std::optional<QString>& text) {
    // A linear search with an exact, case-sensitive match; a missing text or an unknown name gives
    // nothing, so the caller keeps its current value.
    if (text)
        for (const auto& [name, value] : names)
            if (*text == QLatin1String(name))
                return value;
    return std::nullopt;
}

template <typename Value, std::size_t N>
QString NameOf(const std::array<std::pair<const char*, Value>, N>& names, Value value) {
    for (const auto& [name, v] : names)
        if (v == value)
            return QLatin1String(name);
    // A value missing from the table is written as the first entry's name; for example, a brush
    // style outside kBrushStyles is stored as "bsSolid".
    return QLatin1String(names[0].first);
}

const std::array<std::pair<const char*, Qt::BrushStyle>, 8> kBrushStyles = {{
    {"bsSolid", Qt::SolidPattern},
    {"bsClear", Qt::NoBrush},
    {"bsHorizontal", Qt::HorPattern},
    {"bsVertical", Qt::VerPattern},
    {"bsFDiagonal", Qt::FDiagPattern},
    {"bsBDiagonal", Qt::BDiagPattern},
    {"bsCross", Qt::CrossPattern},
    {"bsDiagCross", Qt::DiagCrossPattern},
}};

// Pitches as the font record holds them.
const std::array<std::pair<const char*, std::uint8_t>, 3> kPitches = {{
    {"fpDefault", 0},
    {"fpFixed", 1},
    {"fpVariable", 2},
}};

// Pointers to the four flags of LabelFont, so one table drives both writing and reading the style
// set.
const std::array<std::pair<const char*, bool LabelFont::*>, 4> kStyles = {{
    {"fsBold", &LabelFont::bold},
    {"fsItalic", &LabelFont::italic},
    {"fsUnderline", &LabelFont::underline},
    {"fsStrikeOut", &LabelFont::strikeout},
}};

QString StyleText(const LabelFont& font) {
    QStringList set;
    for (const auto& [name, member] : kStyles)
        if (font.*member)
            set << QLatin1String(name);
    // Flags are listed in table order: bold and underline give "[fsBold,fsUnderline]", and no
    // flags give "[]".
    return QLatin1Char('[') + set.join(QLatin1Char(',')) + QLatin1Char(']');
}

// "[fsBold,fsItalic]" into font; anything but such a set changes nothing.
void ApplyStyleText(const QString& text, LabelFont& font) {
    const QString trimmed = text.trimmed();
    // Surrounding spaces are ignored, but both brackets are required.
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return;
    // Works on a copy with all four flags cleared, so an unknown item anywhere leaves the font
    // untouched. A valid set replaces all four flags, and "[]" clears them.
    LabelFont styled = font;
    for (const auto& [name, member] : kStyles)
        styled.*member = false;
    const QString inner = trimmed.mid(1, trimmed.size() - 2).trimmed();
    if (!inner.isEmpty())
        for (const QString& item : inner.split(QLatin1Char(','))) {
            bool known = false;
            for (const auto& [name, member] : kStyles)
                if (item.trimmed() == QLatin1String(name)) {
                    styled.*member = true;
                    known = true;
                }
            if (!known)
                return;
        }
    font = styled;
}

// Font heights and sizes beyond these are no label anybody reads.
constexpr int kFontLimit = 4096;
// The face name's length limit, counted in QString units.
constexpr int kFaceLimit = 256;
constexpr int kListWidthLimit = 10000;

// The label font, part by part: character set, colour, height, face name,
// orientation, pitch, size, style and quality. The height is exact and wins;
// the point size, which cannot hold every height, only stands in when the
// height is missing. Labels are upright and drawn at the default quality, so
// those two parts are written for the record only.
void AddLabelFont(WindowSettings& settings, TMainForm& form) {
    // Every part is stored as a sub-property of FontDialog1's Font.
    const auto name = [](const char* part) {
        return SubPropertyValueName(u"FontDialog1", u"Font", QString::fromLatin1(part));
    };
    settings.Add(
        [&form, name](const GroupValues& values) {
            LabelFont& font = form.labelFont;
            if (const auto charset = values.IntegerIn(name("Charset"), 0, 255))
                font.charset = static_cast<std::uint8_t>(*charset);
            if (const auto rgb = values.Rgb(name("Color")))
                font.color = ColorOf(*rgb);
            // A height within ±4096 is taken as it is. Otherwise a size of 12 at 96 pixels per
            // inch gives 12 × 96 / 72 = 16, stored as height −16.
            if (const auto height = values.IntegerIn(name("Height"), -kFontLimit, kFontLimit))
                font.height = *height;
            else if (const auto size = values.IntegerIn(name("Size"), -kFontLimit, kFontLimit))
                font.height =
                    -RoundHalfEven(static_cast<long double>(*size) * font.pixelsPerInch / 72);
            // A blank face name, or one longer than kFaceLimit, is ignored and the current face
            // stays.
            if (const auto face = values.Text(name("Name"));
                face && !face->trimmed().isEmpty() && face->size() <= kFaceLimit)
                font.face = *face;
            if (const auto pitch = Named(kPitches, values.Text(name("Pitch"))))
                font.pitch = *pitch;
            if (const auto style = values.Text(name("Style")))
                ApplyStyleText(*style, font);
        },
        [&form, name](GroupValues& values) {
            const LabelFont& font = form.labelFont;
            // All nine parts are written on every save, whether or not the restorer reads them.
            values.SetInteger(name("Charset"), font.charset);
            values.SetRgb(name("Color"), RgbOf(font.color));
            values.SetInteger(name("Height"), font.height);
            values.SetText(name("Name"), font.face);
            values.SetInteger(name("Orientation"), 0);
            values.SetText(name("Pitch"), NameOf(kPitches, font.pitch));
            // The size is derived from the height: −16 at 96 pixels per inch gives −(−16 × 72 /
            // 96) = 12, rounded through RoundHalfEven.
            values.SetInteger(name("Size"), -RoundHalfEven(static_cast<long double>(font.height) *
                                                           72 / font.pixelsPerInch));
            values.SetText(name("Style"), StyleText(font));
            values.SetText(name("Quality"), QStringLiteral("fqDefault"));
        });
}

void AddSwatch(WindowSettings& settings, TColorSwatch* swatch) {
    const QString color = SubPropertyValueName(u"Shape1", u"Brush", u"Color");
    const QString style = SubPropertyValueName(u"Shape1", u"Brush", u"Style");
    // Colour and style restore independently, so a damaged style still lets the colour come back.
    settings.Add(
        [swatch, color, style](const GroupValues& values) {
            if (const auto rgb = values.Rgb(color))
                swatch->SetBrushColor(ColorOf(*rgb));
            if (const auto brush = Named(kBrushStyles, values.Text(style)))
                swatch->SetBrushStyle(*brush);
        },
        [swatch, color, style](GroupValues& values) {
            values.SetRgb(color, RgbOf(swatch->BrushColor()));
            values.SetText(style, NameOf(kBrushStyles, swatch->BrushStyle()));
        });
}

// The list's width as last laid out; while the list is hidden it keeps the
// width it had (or was given) before.
void AddResultsListWidth(WindowSettings& settings, TMainForm& form) {
    const QString name = PropertyValueName(u"ListView1", u"Width");
    // Shared by both closures: the last width known for the list, where 0 means none is known yet.
    auto width = std::make_shared<int>(0);
    settings.Add(
        [&form, name, width](const GroupValues& values) {
            // Only widths from 1 to kListWidthLimit are accepted, and the accepted one is
            // remembered for saves while the list stays hidden.
            if (const auto stored = values.IntegerIn(name, 1, kListWidthLimit)) {
                *width = *stored;
                form.SetResultsListWidth(*stored);
            }
        },
        [&form, name, width](GroupValues& values) {
            // While the list is hidden, the remembered width is stored instead of the current one,
            // unless none is known yet.
            if (!form.ListView1->isHidden() || *width == 0)
                *width = form.ListView1->width();
            values.SetInteger(name, *width);
        });
}

} // namespace

std::unique_ptr<WindowSettings> MainFormSettings(TMainForm& form) {
    auto settings = std::make_unique<WindowSettings>(form, kMainFormGroup,
                                                     WindowSettings::Placement::StateAndRectangle);
    // The seven menu check marks share the ready-made binding, each stored under its own
    // objectName.
    for (QAction* check : {form.Anzeigen1, form.BezeichnungfrElementeeingebenlassen1,
                           form.Ergebnisslisteanzeigen1, form.NachMessungwiederdenZeigerauswhlen1,
                           form.PfeillngeundSchriftgrebeimffneneinesBildesautomatischvoreinstellen1,
                           form.SchriftumrandenumdieLesbarkeitzuverbessern1, form.Lupe1})
        settings->AddChecked(check);
    // ShowPicCheck is a button, so it takes the QAbstractButton overload of AddChecked.
    settings->AddChecked(form.ShowPicCheck);
    // The list shows as its restored check mark says.
    settings->Add(
        [&form](const GroupValues&) {
            form.ListView1->setVisible(form.Ergebnisslisteanzeigen1->isChecked());
        },
        nullptr);
    AddLabelFont(*settings, form);
    AddSwatch(*settings, form.Shape1);
    settings->AddValue(form.WidthEd);
    settings->AddValue(form.PfeillangEd);
    AddResultsListWidth(*settings, form);
    return settings;
}

std::unique_ptr<WindowSettings> NachkommaFormSettings(TNachkommaForm& form) {
    auto settings = std::make_unique<WindowSettings>(form, kNachkommaFormGroup,
                                                     WindowSettings::Placement::StateAndRectangle);
    settings->AddValue(form.Nach2Ed);
    settings->AddValue(form.NachEd);
    return settings;
}

std::unique_ptr<WindowSettings> MassstabFormSettings(TmassstabForm& form) {
    auto settings = std::make_unique<WindowSettings>(form, kMassstabFormGroup,
                                                     WindowSettings::Placement::StateAndRectangle);
    settings->AddValue(form.KommaEd);
    for (TShownNumberEdit* field : {form.PixelEd, form.entsprichted}) {
        const QString name = PropertyValueName(field->objectName(), u"Decimal");
        settings->Add(
            [&form, field, name](const GroupValues& values) {
                // Each field's decimal count is accepted only within KommaEd's range, read when
                // the restorer runs.
                if (const auto decimals =
                        values.IntegerIn(name, form.KommaEd->minimum(), form.KommaEd->maximum()))
                    field->setDecimals(*decimals);
            },
            [field, name](GroupValues& values) { values.SetInteger(name, field->decimals()); });
    }
    return settings;
}

std::unique_ptr<WindowSettings> PrintFormSettings(TPrintForm& form) {
    auto settings = std::make_unique<WindowSettings>(form, kPrintFormGroup,
                                                     WindowSettings::Placement::StateOnly);
    for (QAbstractButton* choice : std::initializer_list<QAbstractButton*>{
             form.UseFullCheck, form.UserdefCheck, form.ZentrCheck, form.SverhCheck})
        settings->AddAlignment(choice);
    // The percentages come back as they were stored: neither follows the
    // other meanwhile, or each showing would shift the width by a rounding.
    // The show that follows derives the height from the width.
    settings->Add([&form](const GroupValues&) { form.inedit = true; }, nullptr);
    settings->AddValue(form.BreitEdit);
    settings->AddValue(form.HochEdit);
    settings->Add([&form](const GroupValues&) { form.inedit = false; }, nullptr);
    return settings;
}
