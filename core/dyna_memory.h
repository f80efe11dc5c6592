#pragma once

#include <cstddef>
#include <string>

// Storage source of every record array. Blocks come back zero-filled; a null
// result means the block could not be obtained. Tests replace the allocator to
// provoke failures and the reporter to see the messages.
namespace dyna {

using BlockAllocator = void* (*)(std::size_t bytes);
using FailureReporter = void (*)(const std::string& message);

void* AllocateZeroedBlock(std::size_t bytes);
void ReleaseBlock(void* block);

// Installs a replacement allocator; nullptr restores the default.
void SetBlockAllocator(BlockAllocator allocator);

// Shows an allocation failure to the user (or to a test); nullptr restores the
// default, which goes through the message prompts.
void SetFailureReporter(FailureReporter reporter);
void ReportFailure(const std::string& message);

// Last error code of the system after a failed allocation ("Error 2 …").
int LastSystemError();

} // namespace dyna
