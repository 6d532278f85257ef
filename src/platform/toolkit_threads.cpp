#include "platform/toolkit_threads.h"

#include <QAccessible>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>
#include <system_error>
#include <thread>

namespace {

constexpr int StartWaitMs = 5000;

struct Gates {
    QSemaphore started; // one per thread running its first task
    QSemaphore go;      // lets every first task end together
    QSemaphore ended;
};

// Whether a thread can be made now. The one made to find out ends at once, and the
// C library keeps its stack for the next thread.
bool ThreadCanBeMade()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

int StartToolkitThreads()
{
    // Asking whether a screen reader listens sets the bridge up, with its thread.
    QAccessible::isActive();
    QThreadPool* const pool = QThreadPool::globalInstance();
    // A thread that waited its time out would end, and a new one be needed.
    pool->setExpiryTimeout(-1);
    const int most = pool->maxThreadCount();
    // Each first task holds its thread until all have begun, so that every task
    // takes a thread of its own. A thread the system refused never runs its task,
    // which holds the gates by a shared pointer.
    const auto gates = std::make_shared<Gates>();
    int asked = 0;
    // A pooled thread the system refuses counts as busy for ever, and the pool waits
    // for it when the program ends: one is asked for only once a thread could be
    // made, and the pool keeps to the threads it has.
    for (; asked < most && ThreadCanBeMade(); ++asked) {
        pool->start([gates] {
            gates->started.release();
            gates->go.acquire();
            gates->ended.release();
        });
    }
    if (asked > 0 && asked < most)
        pool->setMaxThreadCount(asked);
    int started = 0;
    while (started < asked && gates->started.tryAcquire(1, StartWaitMs))
        ++started;
    gates->go.release(asked);
    // Not QThreadPool::waitForDone: it ends the pool's threads.
    gates->ended.acquire(started);
    return started;
}
