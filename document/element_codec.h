#pragma once

#include "elements.h"

#include <array>
#include <cstdint>

// The stored form of an element: a packed little-endian record of exactly 179
// bytes. The vertex-list and label slots (offsets 171 and 175) are written as
// zeros and ignored when reading; the data that follow the record rebuild them.
constexpr std::size_t kStoredElementSize = 179;
using StoredElement = std::array<std::uint8_t, kStoredElementSize>;

StoredElement EncodeElement(const Telemente& element);

// Overwrites every stored field of element; vert and name are left as they are.
void DecodeElement(const StoredElement& bytes, Telemente& element);
