// Linked into every test program: the same conditions on every machine.
#include <cstdlib>

namespace {

// Pictures fit into a memory budget of 8 GB, whatever the machine has free,
// unless TARNIVO_MEMORY_BUDGET names another; programs the tests start (the
// export tool, the save helper) inherit it.
[[maybe_unused]] const bool budgetSet = setenv("TARNIVO_MEMORY_BUDGET", "8G", 0) == 0;

} // namespace
