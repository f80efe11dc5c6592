/*
 * Connects the scale dialog to the scale and the options file: the dialog is filled, shown and its
 * named scales saved, and only then, if confirmed, is the scale set.
 */
#include "scale_command.h"

#include "massstab_form.h"

#include "i18n/translateunit.h"

std::optional<ScaleDialogValues> RunNumerisch(TmassstabForm& dialog, Scale& scale,
                                              bool showScaleLine,
                                              const std::function<bool(QDialog&)>& show) {
    dialog.Fill(scale, showScaleLine);
    const bool confirmed = show(dialog);
    const ScaleDialogValues values = dialog.Values();
    // Saved before the confirmation is checked, so named scales added in a cancelled dialog are
    // still written.
    SaveOptionsFromDialog(dialog);
    if (!confirmed)
        return std::nullopt;
    ApplyScaleValues(values, scale);
    return values;
}

bool SaveOptionsFromDialog(const TmassstabForm& dialog) {
    return SaveOptions({CurrentLanguage(), dialog.NamedScales()});
}

std::int32_t LoadOptionsIntoDialog(TmassstabForm& dialog) {
    // The list the file does not replace is the one the dialog has.
    OptionsData options{0, dialog.NamedScales()};
    LoadOptions(options);
    dialog.SetNamedScales(options.scales);
    return options.language;
}
