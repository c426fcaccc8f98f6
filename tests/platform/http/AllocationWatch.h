// What the heap is asked for while a piece of code runs on this thread: the largest single
// allocation and the bytes of all allocations together. It listens to the address sanitizer's
// allocator (the test build's), and measures nothing in a build without it (Available() false).
//
//   AllocationWatch watch;
//   { AllocationWatch::During during(watch); reader.Add(bytes); }
//   if (AllocationWatch::Available()) EXPECT_LE(watch.Largest(), limit);
#pragma once
#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*)) __attribute__((weak));

namespace http_test {

class AllocationWatch {
public:
    static bool Available()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks
                                      && __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        return installed;
    }

    // Counts the allocations of this thread into the watch while it lives.
    class During {
    public:
        explicit During(AllocationWatch& watch) : previous_(current_)
        {
            Available();
            current_ = &watch;
        }
        ~During() { current_ = previous_; }
        During(const During&) = delete;
        During& operator=(const During&) = delete;

    private:
        AllocationWatch* previous_;
    };

    std::size_t Largest() const { return largest_.load(); }
    std::size_t Total() const { return total_.load(); }

private:
    static void OnMalloc(const volatile void*, std::size_t size)
    {
        AllocationWatch* w = current_;
        if (!w)
            return;
        w->total_ += size;
        std::size_t seen = w->largest_.load();
        while (size > seen && !w->largest_.compare_exchange_weak(seen, size)) {
        }
    }
    static void OnFree(const volatile void*) {}

    static inline thread_local AllocationWatch* current_ = nullptr;
    std::atomic<std::size_t> largest_{0};
    std::atomic<std::size_t> total_{0};
};

} // namespace http_test
