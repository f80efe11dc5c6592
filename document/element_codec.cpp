/*
 * Converts an element to and from its 179-byte stored record, field by field at fixed offsets, so
 * the struct's own padding never matters. Values are copied as native bytes, which is why
 * little-endian is asserted. The two pointers are never stored; both slots are written as zeros.
 */
#include "element_codec.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "stored layout is little-endian");

namespace {

// Offsets of the stored record.
enum Offset : std::size_t {
    kDragvertnr = 0,
    kNr = 4,
    // The three int32 fields take 4 bytes each, then each double takes 8: 12 + 8 = 20, 28, 36.
    kTyp = 8,
    kLang = 12,
    kFlaeche = 20,
    kWinkel = 28,
    kPoints = 36,       // x1, y1, x2, y2, x3, y3, x4, y4: 8 doubles
    // 36 + 8 × 8 = 100, and 100 + 64 = 164, where the one-byte flags begin.
    kDragOrigins = 100, // ox1 … oy4: 8 doubles
    kClosed = 164,
    kDragvert = 165,
    kSelected = 166,
    // dragit1 to dragit4 take 167 to 170; the two 4-byte slots follow at 171 and 175, ending at
    // 179.
    kDragit1 = 167,
    kVertSlot = 171,
    kNameSlot = 175,
};

// The width written is sizeof T, so the caller's argument type decides the field size. memcpy
// allows odd offsets such as 171.
template <typename T> void Put(StoredElement& out, std::size_t offset, T value) {
    std::memcpy(out.data() + offset, &value, sizeof value);
}

template <typename T> T Get(const StoredElement& in, std::size_t offset) {
    T value;
    std::memcpy(&value, in.data() + offset, sizeof value);
    return value;
}

// Flags are stored as exactly 0 or 1; on reading, any non-zero byte counts as true.
void PutBool(StoredElement& out, std::size_t offset, bool value) {
    out[offset] = value ? 1 : 0;
}

bool GetBool(const StoredElement& in, std::size_t offset) {
    return in[offset] != 0;
}

} // namespace

StoredElement EncodeElement(const Telemente& e) {
    // Zero-initialised, so every byte is defined, including any not covered by a field.
    StoredElement out{};
    Put(out, kDragvertnr, e.dragvertnr);
    Put(out, kNr, e.nr);
    Put(out, kTyp, e.typ);
    Put(out, kLang, e.lang);
    Put(out, kFlaeche, e.flaeche);
    Put(out, kWinkel, e.winkel);
    const double points[8] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
    const double origins[8] = {e.ox1, e.oy1, e.ox2, e.oy2, e.ox3, e.oy3, e.ox4, e.oy4};
    for (std::size_t k = 0; k < 8; ++k) {
        Put(out, kPoints + 8 * k, points[k]);
        Put(out, kDragOrigins + 8 * k, origins[k]);
    }
    PutBool(out, kClosed, e.closed);
    PutBool(out, kDragvert, e.dragvert);
    PutBool(out, kSelected, e.selected);
    const bool dragit[4] = {e.dragit1, e.dragit2, e.dragit3, e.dragit4};
    for (std::size_t k = 0; k < 4; ++k)
        PutBool(out, kDragit1 + k, dragit[k]);
    // The explicit uint32_t makes each slot exactly 4 bytes wide.
    Put<std::uint32_t>(out, kVertSlot, 0);
    Put<std::uint32_t>(out, kNameSlot, 0);
    return out;
}

// Reads in the same order and at the same offsets as EncodeElement; vert and name are not touched.
void DecodeElement(const StoredElement& in, Telemente& e) {
    e.dragvertnr = Get<std::int32_t>(in, kDragvertnr);
    e.nr = Get<std::int32_t>(in, kNr);
    e.typ = Get<std::int32_t>(in, kTyp);
    e.lang = Get<double>(in, kLang);
    e.flaeche = Get<double>(in, kFlaeche);
    e.winkel = Get<double>(in, kWinkel);
    // Pointers to the fields, so one loop fills them in the same order as the encode arrays.
    double* points[8] = {&e.x1, &e.y1, &e.x2, &e.y2, &e.x3, &e.y3, &e.x4, &e.y4};
    double* origins[8] = {&e.ox1, &e.oy1, &e.ox2, &e.oy2, &e.ox3, &e.oy3, &e.ox4, &e.oy4};
    for (std::size_t k = 0; k < 8; ++k) {
        *points[k] = Get<double>(in, kPoints + 8 * k);
        *origins[k] = Get<double>(in, kDragOrigins + 8 * k);
    }
    e.closed = GetBool(in, kClosed);
    e.dragvert = GetBool(in, kDragvert);
    e.selected = GetBool(in, kSelected);
    bool* dragit[4] = {&e.dragit1, &e.dragit2, &e.dragit3, &e.dragit4};
    for (std::size_t k = 0; k < 4; ++k)
        *dragit[k] = GetBool(in, kDragit1 + k);
}
