#pragma once

// glibc gives each thread that allocates a heap of its own, and each such
// heap reserves 64 MB of address space, used or not: the toolkit's threads (its
// event reader, its bus, the painting threads) made them take some 500 MB, more
// than a large collection needs. Where the address space is limited, that room
// belongs to the collection. Every thread shares the program's one heap; only the
// main thread allocates much. Call before any thread starts. Another C library
// keeps its own ways: nothing is done there.
void ShareOneHeapAmongThreads();
