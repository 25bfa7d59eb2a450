#pragma once

namespace qemi {

// Hands the memory the program has freed back to the system. The C library keeps freed heap
// memory for later allocations; after a page that drew large pictures (a PDF's pages, say) that
// is hundreds of megabytes the program no longer uses. Called on a quiet moment: the return
// happens once, delayMs after the last call (a burst of calls costs one return). Nothing where the
// C library has no such call.
void returnFreedMemorySoon(int delayMs = 2000);

} // namespace qemi
