#include "platform/os/Heap.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace os {

void KeepHeap()
{
#if defined(__GLIBC__)
    // Setting either threshold stops glibc from moving them by itself, so both are set. The PDF
    // writer takes two buffers of 16 MB for each page it compresses (of which a page touches a
    // few hundred KB): they come from the heap, and the heap keeps room for them and more.
    constexpr int kMmapThreshold = 32 * 1024 * 1024;   // blocks from this size on are mapped alone (the most glibc takes)
    constexpr int kTrimThreshold = 128 * 1024 * 1024;  // free top of the heap kept before trimming
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
}

} // namespace os
