// Linked into every test program: the same conditions on every machine.
#include <cstdlib>
#include <initializer_list>

namespace {

// Pictures fit into a memory budget of 8 GB, whatever the machine has free,
// unless TARNIVO_MEMORY_BUDGET names another; programs the tests start (the
// export tool, the save helper) inherit it.
[[maybe_unused]] const bool budgetSet = setenv("TARNIVO_MEMORY_BUDGET", "8G", 0) == 0;

// Windows are placed and text is measured on the offscreen platform's screen
// at its own size and resolution: a user's scaling of screens and fonts does
// not reach the tests.
[[maybe_unused]] const bool screenKept = [] {
    for (const char* scaling :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        unsetenv(scaling);
    return true;
}();

} // namespace
