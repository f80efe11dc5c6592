/*
 * Routes record-array storage through a replaceable allocator and failure reporter, defaulting to
 * zero-filled calloc blocks and an error prompt.
 */
#include "dyna_memory.h"

#include "prompts.h"

#include <cerrno>
#include <cstdlib>

namespace dyna {
namespace {

void* DefaultAllocator(std::size_t bytes) {
    return std::calloc(bytes, 1);
}

void DefaultReporter(const std::string& message) {
    CurrentPrompts().ShowMessage(QString::fromStdString(message), QStringLiteral("Error"),
                                 MessageIcon::Error, MessageButtons::Ok);
}

BlockAllocator currentAllocator = DefaultAllocator;
FailureReporter currentReporter = DefaultReporter;

} // namespace

void* AllocateZeroedBlock(std::size_t bytes) {
    // errno is cleared first so LastSystemError reflects only this allocation.
    errno = 0;
    return currentAllocator(bytes);
}

void ReleaseBlock(void* block) {
    // Blocks are released with free, so a replacement allocator must hand out memory free accepts.
    std::free(block);
}

void SetBlockAllocator(BlockAllocator allocator) {
    currentAllocator = allocator ? allocator : DefaultAllocator;
}

void SetFailureReporter(FailureReporter reporter) {
    currentReporter = reporter ? reporter : DefaultReporter;
}

void ReportFailure(const std::string& message) {
    currentReporter(message);
}

int LastSystemError() {
    return errno;
}

} // namespace dyna
