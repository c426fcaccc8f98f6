// How the C library keeps the program's heap.
#pragma once

namespace os {

// Called once at the start of each program, before any work: the heap the program has grown is
// kept for reuse instead of being handed back to the system whenever its top falls free.
//
// A print run paints page after page, and each page allocates and frees the same few megabytes
// (the page's items, the PDF stream, glyph and path buffers). By default glibc gives the free top
// of the heap back (trim) as soon as it passes 128 KB and serves blocks over 128 KB by mmap, each
// freed with munmap; so every page took its memory from the system anew, page faults and zeroing
// included, which cost more CPU than the painting itself. With these thresholds raised the run
// keeps at most what it used at its peak. Blocks too large for the heap (whole documents held in
// memory) are still mapped alone and returned at once. Without glibc this does nothing.
void KeepHeap();

} // namespace os
