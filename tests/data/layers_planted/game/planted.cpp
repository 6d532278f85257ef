// A game file that reaches up into the window: the layer check must refuse it.
#include "game/grid_frame.h"
#include "frame/frame_win.h"
