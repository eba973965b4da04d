#pragma once

#include <cstddef>

namespace pelorin::test {

// The heap allocations this program has made so far (operator new and malloc alike), for tests
// that bound how an operation's allocations grow with its input: a copy made for every pair of
// elements shows as quadratic growth. Listed among the sources of each test program that uses it
// (AllocationCount.cpp), since it counts through the whole program's allocator.
std::size_t allocationCount();

} // namespace pelorin::test
