/*
 * Reads the bytes as a project and checks what was read: a picture whose rows fit its width, a
 * vertex list on each element, a scale that can measure, and opened settings within their fields'
 * ranges. It then saves the project, reads the save and saves it again, and both saves must be
 * equal byte for byte. A refused input passes only when its refusal carries a message.
 */
#include "reader_checks.h"

#include "core/byte_stream.h"
#include "document/setting_limits.h"
#include "files/project_file.h"
#include "i18n/translateunit.h"

#include <cmath>

namespace {

// The bytes our writer makes of what was read; empty when it refuses.
std::vector<std::uint8_t> Saved(const ProjectData& data) {
    MemorySink sink;
    if (!WriteProject(sink, data.document, data.picture, data.settings,
                      data.scale.value_or(Scale{})))
        return {};
    return sink.Bytes();
}

std::string CheckRead(const ProjectData& data) {
    const std::int32_t width = DibWidth(data.picture);
    const std::int32_t bits = DibBitCount(data.picture);
    if (!data.picture.poi || width <= 0 || DibHeight(data.picture) <= 0 ||
        data.picture.bytew != DibRowBytes(width, bits))
        return "a project read without a sound picture";
    for (std::uint32_t i = 0; i < data.document.count(); ++i)
        if (!data.document[i].vert)
            return "an element read without a vertex list";
    if (data.scale && !(std::isfinite(data.scale->mas1) && std::isfinite(data.scale->mas2) &&
                        data.scale->mas1 != 0 && data.scale->mas2 != 0))
        return "a scale that cannot measure was taken";
    // The ranges are checked on the settings as opened, not as stored in the file.
    const ProjectSettings opened = OpenedSettings(data.settings);
    if (!(opened.lineWidth >= kLineWidthMin && opened.lineWidth <= kLineWidthMax &&
          opened.arrowLength >= kArrowLengthMin && opened.arrowLength <= kArrowLengthMax &&
          opened.zoom >= kZoomMin && opened.zoom <= kZoomMax))
        return "opened settings outside the ranges of their fields";
    return {};
}

} // namespace

Verdict CheckProjectFile(std::span<const std::uint8_t> input) {
    // The messages of a refusal are looked up, never added to translate.dat.
    static const bool readOnlyTable = (SetTranslationFileWritable(false), true);
    (void)readOnlyTable;
    MemorySource file(input);
    ProjectData data;
    const ProjectResult read = ReadProject(file, data);
    if (!read.Ok())
        return read.Message().isEmpty() ? "a refusal without a message" : Verdict();
    if (std::string fault = CheckRead(data); !fault.empty())
        return fault;

    const std::vector<std::uint8_t> saved = Saved(data);
    if (saved.empty())
        return "what was read cannot be saved";
    MemorySource savedFile(saved);
    ProjectData again;
    if (!ReadProject(savedFile, again).Ok())
        return "the saved project does not open";
    // The comparison goes through the writer, so any field it saves that changed on the second
    // read shows up as different bytes.
    if (Saved(again) != saved)
        return "the saved project reads back different";
    return Verdict::Taken();
}
