/*
 * Derives the settings shown after opening from the stored ones: line width, arrow length and zoom
 * are clamped, and the font size passes through its pixel height at the stored resolution.
 */
#include "project_settings.h"

#include "document/setting_limits.h"

ProjectSettings OpenedSettings(const ProjectSettings& stored) {
    ProjectSettings opened = stored;
    opened.lineWidth = ClampLineWidth(stored.lineWidth);
    opened.arrowLength = ClampArrowLength(stored.arrowLength);
    opened.zoom = ClampZoom(stored.zoom);
    const std::int32_t ppi = stored.font.pixelsPerInch;
    opened.font.size = FontPointSize(FontPixelHeight(stored.font.size, ppi), ppi);
    return opened;
}
