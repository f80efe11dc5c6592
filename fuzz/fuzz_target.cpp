// A libFuzzer target running the reader check that TARNIVO_READER_CHECK
// names. Each input may allocate no single block larger than the check says
// an input of its size can justify; a larger one is a finding like a crash.
#include "reader_checks.h"

#include <QtGlobal>

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

const ReaderCheck& checked = *FindReaderCheck(TARNIVO_READER_CHECK);

// The allocation limit of the input being read; 0 outside the check.
std::atomic<std::size_t> ceiling = 0;

void CheckAllocation(const volatile void*, std::size_t bytes) {
    const std::size_t limit = ceiling.load(std::memory_order_relaxed);
    if (limit == 0 || bytes <= limit)
        return;
    ceiling = 0;
    std::fprintf(stderr, "==%s== allocation of %zu bytes, beyond the %zu this input justifies\n",
                 checked.name, bytes, limit);
    __sanitizer_print_stack_trace();
    std::abort();
}

void IgnoreRelease(const volatile void*) {}

void IgnoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(CheckAllocation, IgnoreRelease);
    // Qt's warnings about damaged files would drown the fuzzer's own output.
    qInstallMessageHandler(IgnoreMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ceiling = checked.allocationLimit(size);
    const std::string fault = checked.check({data, size});
    ceiling = 0;
    if (!fault.empty()) {
        std::fprintf(stderr, "==%s== %s\n", checked.name, fault.c_str());
        std::abort();
    }
    return 0;
}
