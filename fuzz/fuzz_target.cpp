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

// Reports through the sanitizers' channel, which stays open when the fuzzer
// closes standard error (the decoders of Qt's plugins write to it), and stops:
// the fuzzer keeps the input.
[[noreturn]] void Finding(const char* what) {
    __sanitizer_print_stack_trace();
    __sanitizer_report_error_summary(what);
    std::abort();
}

void CheckAllocation(const volatile void*, std::size_t bytes) {
    const std::size_t limit = ceiling.load(std::memory_order_relaxed);
    if (limit == 0 || bytes <= limit)
        return;
    ceiling = 0;
    char what[160];
    std::snprintf(what, sizeof what,
                  "%s: allocation of %zu bytes, beyond the %zu this input justifies", checked.name,
                  bytes, limit);
    Finding(what);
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
    const Verdict verdict = checked.check({data, size});
    ceiling = 0;
    if (!verdict.fault.empty())
        Finding((std::string(checked.name) + ": " + verdict.fault).c_str());
    return 0;
}
