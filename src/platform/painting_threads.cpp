#include "platform/painting_threads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace {

constexpr int StartWaitMs = 5000;

struct Gates {
    QSemaphore started; // one per thread running its first task
    QSemaphore go;      // lets every first task end together
    QSemaphore ended;
};

} // namespace

int StartPaintingThreads()
{
    QThreadPool* const pool = QThreadPool::globalInstance();
    // A thread that waited its time out would end, and a new one be needed.
    pool->setExpiryTimeout(-1);
    const int most = pool->maxThreadCount();
    // Each first task holds its thread until all have begun, so that every task
    // takes a thread of its own. A thread the system refused never runs its task,
    // which holds the gates by a shared pointer.
    const auto gates = std::make_shared<Gates>();
    for (int i = 0; i < most; ++i) {
        pool->start([gates] {
            gates->started.release();
            gates->go.acquire();
            gates->ended.release();
        });
    }
    int started = 0;
    while (started < most && gates->started.tryAcquire(1, StartWaitMs))
        ++started;
    gates->go.release(most);
    // Not QThreadPool::waitForDone: it ends the pool's threads.
    gates->ended.acquire(started);
    return started;
}
