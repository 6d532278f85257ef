#include "platform/toolkit_threads.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>

namespace {

// While set, no thread can be started, as when the address space is at its limit.
std::atomic<bool> threadsRefused{false};
// How many threads started from now on may run at once (none: any number), as when
// the address space holds that many more stacks.
std::atomic<int> roomFor{-1};
std::atomic<int> runningInRoom{0};
std::atomic<int> refusals{0};

void LeaveRoomFor(int threads)
{
    runningInRoom = 0;
    roomFor = threads;
}

struct Start {
    void* (*run)(void*);
    void* argument;
    bool inRoom;
};

void* RunCounted(void* start)
{
    const Start what = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    void* const result = what.run(what.argument);
    if (what.inRoom)
        --runningInRoom;
    return result;
}

} // namespace

// Every thread of this program is started here, Qt's included.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*), void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    const int room = roomFor;
    if (threadsRefused || (room >= 0 && runningInRoom >= room)) {
        ++refusals;
        return EAGAIN;
    }
    const bool inRoom = room >= 0;
    if (inRoom)
        ++runningInRoom;
    auto* const start = new Start{run, argument, inRoom}; // the thread frees it
    const int made = create(thread, attributes, RunCounted, start);
    if (made != 0) {
        if (inRoom)
            --runningInRoom;
        delete start;
    }
    return made;
}

namespace {

// Ends the program with a message when the work it watches is not done in time:
// painting that waits for a thread that never came waits for ever.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "painting still waits after %lld s: it waits for a thread never made\n",
                               static_cast<long long>(limit.count()));
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// Paints what Qt splits over the threads of its pool while no new thread can be
// started: each gives the right pixel, and no new thread was asked for.
void PaintWithoutNewThreads()
{
    QImage source(1000, 800, QImage::Format_RGB32);
    source.fill(QColor(200, 0, 0));
    const struct {
        const char* what;
        std::function<QImage()> paint;
        QColor corner; // the top left pixel it gives
    } cases[] = {
        {"a translucent fill",
         [] {
             QImage image(1200, 900, QImage::Format_ARGB32_Premultiplied);
             image.fill(Qt::white);
             QPainter painter(&image);
             painter.fillRect(image.rect(), QColor(0, 0, 255, 128));
             return image;
         },
         QColor(127, 127, 255)},
        {"a conversion", [&source] { return source.convertToFormat(QImage::Format_RGB888); }, QColor(200, 0, 0)},
        {"a smooth scaling",
         [&source] { return source.scaled(1500, 1100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); },
         QColor(200, 0, 0)},
    };
    const Watchdog watchdog(std::chrono::seconds(60));
    refusals = 0;
    threadsRefused = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage painted = c.paint();
        const QColor corner = painted.pixelColor(0, 0);
        EXPECT_NEAR(corner.red(), c.corner.red(), 1);
        EXPECT_NEAR(corner.green(), c.corner.green(), 1);
        EXPECT_NEAR(corner.blue(), c.corner.blue(), 1);
    }
    threadsRefused = false;
    EXPECT_EQ(refusals, 0) << "painting asked for a new thread";
}

// Once the pool's threads are started, the painting Qt splits over threads goes
// on when no new thread can be had, however long the program has been idle.
TEST(PaintingThreads, PaintingGoesOnWhenNoThreadCanBeStarted)
{
    QThreadPool* const pool = QThreadPool::globalInstance();
    ASSERT_EQ(StartToolkitThreads(), pool->maxThreadCount());
    EXPECT_LT(pool->expiryTimeout(), 0) << "an idle thread would end and be needed again";
    PaintWithoutNewThreads();
}

// Room for one more thread than the program has: the pool keeps to the one thread
// it could have. Painting goes on with it, and the pool can still end (it waits
// for a thread it asked for and never had).
TEST(PaintingThreads, ThePoolKeepsToTheThreadsTheSystemWouldMake)
{
    QThreadPool* const pool = QThreadPool::globalInstance();
    const int most = pool->maxThreadCount();
    if (most < 2)
        GTEST_SKIP() << "a pool of one thread cannot be cut short";
    ASSERT_TRUE(pool->waitForDone(10000)); // ends the pool's threads: the pool is as a new program's
    LeaveRoomFor(1);
    const int started = StartToolkitThreads();
    LeaveRoomFor(-1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(pool->maxThreadCount(), 1);
    PaintWithoutNewThreads();
    EXPECT_TRUE(pool->waitForDone(10000)) << "the pool waits for a thread it never had";

    pool->setMaxThreadCount(most);
    EXPECT_EQ(StartToolkitThreads(), most);
}

} // namespace
