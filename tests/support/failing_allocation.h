#pragma once

// A test program that includes this header in exactly one of its files, after
// defining ULMAR_FAILING_ALLOCATION_DEFINITIONS there, replaces the global
// operator new and delete: an armed countdown makes one allocation fail with
// std::bad_alloc, as a system out of memory does. Until armed, and after the one
// failure, every allocation goes to malloc (which the sanitizers watch as ever).
//
// Only allocations made by the program's own code count, never one made while a
// Qt library is on the call stack: an exception must not pass through Qt's code,
// which is built without unwinding clean-ups. The program's code that Qt calls
// back (painting, item models, event handlers) is therefore left out as well.

#include <cstddef>

namespace failing_allocation {

// The allocation after `count` more countable ones fails; the count then stops.
void Arm(long count);
// No allocation fails; the countable ones made since Arm.
long Disarm();
// Whether the armed allocation has failed.
bool Failed();

} // namespace failing_allocation

#ifdef ULMAR_FAILING_ALLOCATION_DEFINITIONS

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <execinfo.h>
#include <link.h>

namespace failing_allocation {
namespace {

struct Range {
    std::uintptr_t start, end;
};

struct State {
    bool armed = false;
    bool failed = false;
    bool busy = false; // inside the check itself: its own allocations pass
    long left = 0;
    long counted = 0;
    std::vector<Range> qt; // the executable segments of Qt's libraries
};

State& S()
{
    static State state;
    return state;
}

int AddQtRanges(dl_phdr_info* info, std::size_t, void* out)
{
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libQt6"))
        return 0;
    auto& ranges = *static_cast<std::vector<Range>*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X))
            ranges.push_back({info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz});
    }
    return 0;
}

bool InQt(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const Range& range : S().qt)
        if (at >= range.start && at < range.end)
            return true;
    return false;
}

bool QtOnStack()
{
    void* frames[256];
    const int depth = ::backtrace(frames, 256);
    for (int i = 0; i < depth; ++i)
        if (InQt(frames[i]))
            return true;
    return false;
}

// Whether this allocation is the one that fails.
bool FailsNow()
{
    State& s = S();
    if (!s.armed || s.busy)
        return false;
    s.busy = true;
    const bool countable = !QtOnStack();
    s.busy = false;
    if (!countable)
        return false;
    ++s.counted;
    if (s.left-- > 0)
        return false;
    s.armed = false;
    s.failed = true;
    return true;
}

void* Allocate(std::size_t size)
{
    if (FailsNow())
        throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

} // namespace

void Arm(long count)
{
    State& s = S();
    s.busy = true;
    if (s.qt.empty())
        dl_iterate_phdr(AddQtRanges, &s.qt);
    void* warm[1];
    (void)::backtrace(warm, 1); // the unwinder is loaded before the count starts
    s.busy = false;
    s.left = count;
    s.counted = 0;
    s.failed = false;
    s.armed = true;
}

long Disarm()
{
    S().armed = false;
    return S().counted;
}

bool Failed() { return S().failed; }

} // namespace failing_allocation

void* operator new(std::size_t size) { return failing_allocation::Allocate(size); }
void* operator new[](std::size_t size) { return failing_allocation::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return failing_allocation::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return failing_allocation::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

#endif
