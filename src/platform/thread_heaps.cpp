#include "platform/thread_heaps.h"

#include <malloc.h>

void ShareOneHeapAmongThreads()
{
    mallopt(M_ARENA_MAX, 1);
}
