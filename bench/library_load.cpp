// Parsing the library record file and one duplicate test with the program's own
// regular-expression engine, for record files of 1,000 to 100,000 records (each run
// starts from a copy of the file's bytes, as loading starts from reading them).
// Prints the time of each, the time per megabyte (flat when the work is linear in
// the file's size) and the peak heap in use while each runs.

#include "core/record_file.h"
#include "sample_library.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Heap in use, counted by the replaced operator new and delete below.
std::size_t heapInUse = 0;
std::size_t heapPeak = 0;

void* countedAllocate(std::size_t size) {
    auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (!block) throw std::bad_alloc();
    *block = size;
    heapInUse += size;
    heapPeak = std::max(heapPeak, heapInUse);
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void countedFree(void* pointer) {
    if (!pointer) return;
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
    heapInUse -= *block;
    std::free(block);
}


struct Measure {
    double seconds;
    std::size_t peakBytes;
};

template <typename Work>
Measure measure(Work work) {
    heapPeak = heapInUse;
    const std::size_t before = heapInUse;
    const auto start = std::chrono::steady_clock::now();
    work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, heapPeak - before};
}

}  // namespace

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void operator delete(void* pointer) noexcept { countedFree(pointer); }
void operator delete[](void* pointer) noexcept { countedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { countedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { countedFree(pointer); }

int main() {
    std::printf("%9s %10s | %10s %8s %10s | %10s %8s %10s\n", "records", "bytes", "load ms", "ms/MB", "peak heap",
                "dup ms", "ms/MB", "peak heap");
    for (int records : {1000, 10000, 100000}) {
        const std::string text = libraryText(records);
        const double megabytes = static_cast<double>(text.size()) / (1024.0 * 1024.0);
        std::size_t found = 0;
        const Measure load = measure([&] { found = parseRecords(text, latin1Codec()).videoPaths.size(); });
        bool duplicate = true;
        const Measure dup = measure([&] { duplicate = containsVideo(text, "D:\\Videos\\absent.mp4", latin1Codec()); });
        if (found != static_cast<std::size_t>(records) || duplicate) {
            std::fprintf(stderr, "wrong result: %zu records, duplicate %d\n", found, duplicate);
            return 1;
        }
        std::printf("%9d %10zu | %10.2f %8.2f %9.1fM | %10.2f %8.2f %9.1fM\n", records, text.size(), load.seconds * 1e3,
                    load.seconds * 1e3 / megabytes, load.peakBytes / 1048576.0, dup.seconds * 1e3,
                    dup.seconds * 1e3 / megabytes, dup.peakBytes / 1048576.0);
    }
    return 0;
}
