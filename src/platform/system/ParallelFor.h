#pragma once
#include <cstddef>
#include <functional>

namespace bakery {

// Calls `work(i)` for every i in [0, count), spread over this thread and up to
// `maxThreads - 1` others (the machine's cores when 0), and returns once every
// call has returned. Indexes are taken in order, so put the longest work first.
// `work` must be safe to run on several threads at once and touch nothing that
// only the main thread may (SDL, the scene). An exception thrown by a call is
// thrown again here after the others have finished.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned maxThreads = 0);

} // namespace bakery
