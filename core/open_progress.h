#pragma once

#include <cstdint>

// How far opening a picture has come, and the way to stop it. Called on the
// thread that opens the picture, often (once per row or band of rows).
class OpenProgress {
public:
    virtual ~OpenProgress() = default;
    // done of total units (rows of the picture, or bytes of the file for
    // readers that cannot tell rows); false stops the open, which then
    // yields no picture.
    virtual bool Advance(std::int64_t done, std::int64_t total) = 0;
};
