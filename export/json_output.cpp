/*
 * Writes the opened work as one JSON object through JsonWriter, in this order: the elements with
 * their points, vertices and computed values, then the scale, the picture's header fields, the
 * settings with the label font, and the result rows as strings. Each helper writes its own key and
 * then its value, so WriteWorkJson only decides their order. The whole text is built in memory and
 * handed to the sink in a single Write.
 */
#include "json_writer.h"
#include "opened_work.h"
#include "outputs.h"

#include "core/byte_stream.h"
#include "core/owned_text.h"

namespace {

void Elements(JsonWriter& json, const TDocument& document) {
    json.Key("elements");
    json.BeginArray();
    // Elements follow document order; an empty document gives an empty array.
    for (std::uint32_t i = 0; i < document.count(); ++i) {
        const Telemente& e = document[i];
        json.BeginObject();
        json.Key("typ").Integer(e.typ);
        json.Key("nr").Integer(e.nr);
        // All eight coordinates go out under fixed keys, whatever the element's type.
        const std::pair<const char*, double> points[] = {{"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2},
                                                         {"y2", e.y2}, {"x3", e.x3}, {"y3", e.y3},
                                                         {"x4", e.x4}, {"y4", e.y4}};
        for (const auto& [key, value] : points)
            json.Key(key).Number(value);
        json.Key("closed").Bool(e.closed);
        json.Key("selected").Bool(e.selected);
        json.Key("label").String(TextView(e.name));
        json.Key("vertices");
        json.BeginArray();
        for (std::uint32_t k = 0; k < VertexCount(e); ++k) {
            // Each vertex is an inline [x, y] array inside a multi-line array, so each vertex
            // takes one output line.
            json.BeginArray(true);
            json.Number(VertexAt(e, k).x);
            json.Number(VertexAt(e, k).y);
            json.EndArray();
        }
        json.EndArray();
        json.Key("lang").Number(e.lang);
        json.Key("flaeche").Number(e.flaeche);
        json.Key("winkel").Number(e.winkel);
        json.EndObject();
    }
    json.EndArray();
}

void ScaleOf(JsonWriter& json, const Scale& scale) {
    json.Key("scale");
    json.BeginObject();
    json.Key("mas1").Number(scale.mas1);
    json.Key("mas2").Number(scale.mas2);
    json.Key("einh").String(scale.einh);
    json.EndObject();
}

// Only the picture's dimensions and layout fields are written, not its pixels.
void PictureOf(JsonWriter& json, const dib& picture) {
    json.Key("picture");
    json.BeginObject();
    json.Key("width").Integer(DibWidth(picture));
    json.Key("height").Integer(DibHeight(picture));
    json.Key("bpp").Integer(DibBitCount(picture));
    json.Key("colors").Integer(DibTableEntries(picture));
    json.Key("bytew").Integer(picture.bytew);
    json.EndObject();
}

void SettingsOf(JsonWriter& json, const ProjectSettings& s, std::int32_t height) {
    json.Key("settings");
    json.BeginObject();
    json.Key("line_colour").Integer(s.lineColour);
    json.Key("line_width").Number(s.lineWidth);
    json.Key("arrow_length").Number(s.arrowLength);
    json.Key("flags");
    json.BeginArray(true);
    for (const bool flag : s.flags)
        json.Bool(flag);
    json.EndArray();
    json.Key("zoom").Integer(static_cast<std::int64_t>(s.zoom));
    json.Key("font");
    json.BeginObject();
    json.Key("charset").Integer(s.font.charset);
    json.Key("colour").Integer(s.font.colour);
    json.Key("name").String(s.font.name);
    json.Key("pitch").Integer(s.font.pitch);
    json.Key("ppi").Integer(s.font.pixelsPerInch);
    json.Key("size").Integer(s.font.size);
    json.Key("style").Integer(s.font.style);
    // The height comes from the work's label font, which is passed in apart from the settings.
    json.Key("height").Integer(height);
    json.EndObject();
    json.EndObject();
}

// Every cell is written as a JSON string, with no conversion of numbers.
void Results(JsonWriter& json, const std::vector<QStringList>& rows) {
    json.Key("results");
    json.BeginArray();
    for (const QStringList& cells : rows) {
        json.BeginArray(true);
        for (const QString& cell : cells)
            json.String(cell);
        json.EndArray();
    }
    json.EndArray();
}

} // namespace

bool WriteWorkJson(OpenedWork& work, const ExportOptions&, ByteSink& file) {
    JsonWriter json;
    json.BeginObject();
    Elements(json, work.document);
    ScaleOf(json, work.scale);
    PictureOf(json, work.picture);
    SettingsOf(json, work.Settings(), work.labelFont.height);
    Results(json, work.ResultCells());
    json.EndObject();
    const QByteArray bytes = json.Finish();
    // The result is the sink's own; false makes RunExport report that file.
    return file.Write(bytes.constData(), std::size_t(bytes.size()));
}
