#include "platform/vm/gl/software_heap.h"

#include <algorithm>
#include <cctype>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool vm_is_software_rasteriser(std::string_view renderer)
{
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (lower.find(name) != std::string::npos)
            return true;
    return false;
}

void vm_keep_freed_heap_for_software_rendering()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        // Up to 128 MB of free memory stays at the top of the heap (a frame of a
        // million triangles frees about 64 MB). Fixing the trim threshold also
        // stops glibc from raising its mmap threshold by itself, so set that to
        // the ceiling the automatic rule would reach: blocks below 32 MB come
        // from the heap and are reused.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}
