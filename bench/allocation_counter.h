// Counts calls of the global operator new in a benchmark executable, so a
// benchmark can report heap allocations per iteration.
#pragma once

#include <cstdint>

// Allocations made by this process so far.
uint64_t AllocationCount();
