#pragma once

// Some threads of the toolkit are made when they are first needed, and the
// toolkit waits for them: a thread that cannot be started, as when the address
// space is at its limit, is waited for forever. So they are all made here, once,
// while there is room, and kept for the life of the program:
// - the bus thread of the accessibility bridge, made at the first change a
//   screen reader could be told of (the first label's text);
// - the threads of the global thread pool, to which the raster painting hands
//   large fills, image conversions and smooth scaling in slices, waiting for
//   every slice. Painting then never needs a new thread.
//
// Returns how many of the pool's threads were started: its most, or as many as
// the system would make, which then become the pool's most.
int StartToolkitThreads();
