/*
 * Raises two C library heap limits once per process; the static initialiser runs a single time
 * even when several threads call in together.
 */
#include "platform/kernel/faceter/engine_memory.h"

#include <malloc.h>

namespace {
constexpr int largest_heap_block = 32 * 1024 * 1024;
constexpr int kept_free_top = 64 * 1024 * 1024;
}  // namespace

void keep_engine_scratch_memory()
{
    static const bool done = [] {
        (void)mallopt(M_MMAP_THRESHOLD, largest_heap_block);
        (void)mallopt(M_TRIM_THRESHOLD, kept_free_top);
        return true;
    }();
    (void)done;
}
