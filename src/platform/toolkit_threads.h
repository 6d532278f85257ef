#pragma once

// Some threads of the toolkit are made when they are first needed, and the
// toolkit waits for them: a thread that cannot be started, as when the address
// space is at its limit, is waited for forever. So they are all made here, once,
// while there is room, and kept for the life of the program. This relies on two
// things Qt 6.4 does (look again with another version):
// - `QAccessible::isActive()` starts the accessibility bridge's bus thread, which
//   is otherwise made at the first change a screen reader could be told of (the
//   first label's text);
// - the raster paint engine uses the global thread pool
//   (`QThreadPool::globalInstance()`), handing it large fills, image conversions
//   and smooth scaling in slices and waiting for every slice. With the pool's
//   threads made here, painting never needs a new thread.
//
// Returns how many of the pool's threads were started: its most, or as many as
// the system would make, which then become the pool's most.
int StartToolkitThreads();
