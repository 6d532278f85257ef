#pragma once

// Qt's raster painting hands large fills, image conversions and smooth scaling
// to the threads of the global thread pool in slices and waits for every slice.
// A pooled thread that cannot be started, as when the address space is at its
// limit, leaves its slice unrun and the painting waiting for ever. So the pool's
// threads are all started once, while there is room, and kept for the life of
// the program: painting never needs a new thread.
//
// Returns how many of the pool's threads were started: its most, or as many as
// the system would make, which then become the pool's most.
int StartPaintingThreads();
