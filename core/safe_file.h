#pragma once

#include <QString>

#include <cstdint>
#include <span>

// Replaces the file at path with bytes, or leaves it exactly as it was. The
// bytes go to a temporary file in the same folder, which is renamed over the
// old file only once every byte was written. False when the folder cannot be
// written, the disk fills up or the rename fails; the old file is then intact.
bool WriteFileAtomically(const QString& path, std::span<const std::uint8_t> bytes);
