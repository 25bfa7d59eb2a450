#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace qemi {

// Hands the memory the program no longer uses back to the system, on a quiet moment: the return
// happens once, delayMs after the last call (a burst of calls costs one return).
//   - The C library keeps freed heap memory for later allocations; after a page that drew large
//     pictures (a PDF's pages, say) that is hundreds of megabytes the program no longer uses.
//   - Every shared library starts with the tables the loader reads once, while it links the
//     library in (its relocations and symbols): the web engine's alone are 11 MiB. They are
//     pages of the library's file, reclaimed (returnLoadTimeTables); a later symbol lookup reads
//     what it needs again from the file.
// Nothing where the system has no such calls.
void returnFreedMemorySoon(int delayMs = 2000);

// Whether a mapping (as /proc/self/maps lists it) is a shared library's first, read-only part,
// which holds the tables the loader reads: read-only, private, from the start of a ".so" file.
bool isLoadTimeTable(const QByteArray& perms, const QByteArray& offset, const QByteArray& path);

// Asks the system to reclaim the load-time tables of every library loaded; returns the bytes
// advised (0 where the system cannot).
qint64 returnLoadTimeTables();

} // namespace qemi
