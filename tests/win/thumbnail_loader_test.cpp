/*
 * Checks a loader that makes thumbnails in the background and hands them over on the thread that
 * pumps messages. Each test gives it a job with load, names the wanted indexes with want, then
 * pumps until busy turns false. The deliveries, logged as index and success, show what was made
 * and in which order. Further tests replace a job or a wish midway and hold work back.
 */
#include "ui/thumbnail_loader.h"

#include "aplayer_test_support.h"
#include "support/solid_bmp.h"
#include "temp_folder.h"

#include "util/file_io.h"
#include "util/image_decode.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <atomic>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 20000;

// The folder is declared before the loader, so the loader is destroyed first, while its files
// still exist.
class ThumbnailLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        folder.writeFile(L"a.bmp", solidBmp(640, 360, 255, 0, 0));
        folder.writeFile(L"b.bmp", solidBmp(640, 360, 0, 255, 0));
        folder.writeFile(L"broken.bmp", "BM not really");
    }
    void TearDown() override { ::CoUninitialize(); }

    // Logs true only for a bitmap of exactly 168 by 95, so an empty result logs false. The covers
    // are 640 by 360, and 168 * 360 / 640 = 94.5, rounded up to 95. The log is held by reference
    // and must outlive the deliveries.
    ThumbnailLoader::Delivery recordInto(std::vector<std::pair<int, bool>>& log) {
        return [&log](int index, UniqueBitmap thumbnail) {
            BITMAP info{};
            const bool sized = thumbnail && ::GetObjectW(thumbnail.get(), sizeof(info), &info) &&
                               info.bmWidth == 168 && info.bmHeight == 95;
            log.emplace_back(index, sized);
        };
    }

    TempFolder folder;
    ThumbnailLoader loader;
};

TEST_F(ThumbnailLoaderTest, DeliversEveryFileInOrderOnThisThread) {
    std::vector<std::pair<int, bool>> log;
    const DWORD thread = ::GetCurrentThreadId();
    DWORD deliveredOn = 0;
    loader.load({folder.file(L"a.bmp"), folder.file(L"missing.bmp"), folder.file(L"broken.bmp"), folder.file(L"b.bmp")},
                168, 95, [&](int index, UniqueBitmap thumbnail) {
                    deliveredOn = ::GetCurrentThreadId();
                    recordInto(log)(index, std::move(thumbnail));
                });
    loader.want({0, 1, 2, 3});
    ASSERT_TRUE(pumpUntil([&] { return !loader.busy(); }, kTimeoutMs));
    // The missing and the broken file still get their delivery, without a picture, and do not stop
    // the files after them.
    EXPECT_EQ(log, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, false}, {3, true}}));
    EXPECT_EQ(deliveredOn, thread);
}

TEST_F(ThumbnailLoaderTest, ANewJobDropsTheUnfinishedOne) {
    std::vector<std::pair<int, bool>> first, second;
    loader.load(std::vector<std::wstring>(40, folder.file(L"a.bmp")), 168, 95, recordInto(first));
    loader.want(std::vector<int>(40, 0));
    // No messages are pumped between the two loads, so the first job has had no chance to deliver.
    loader.load({folder.file(L"b.bmp")}, 168, 95, recordInto(second));
    loader.want({0});
    ASSERT_TRUE(pumpUntil([&] { return !loader.busy(); }, kTimeoutMs));
    pumpFor(200);  // anything the first worker still finishes is not delivered
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::pair<int, bool>>{{0, true}}));
}

TEST_F(ThumbnailLoaderTest, OnlyTheFilesAskedForAreMadeAndANewWishReplacesTheOneNotBegun) {
    std::vector<std::pair<int, bool>> log;
    // The first file made waits at this gate, so that the wishes change while it is made.
    const UniqueKernelHandle gate(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // Atomic because the maker counts on another thread while this one waits for it.
    std::atomic<int> begun{0};
    loader.load(std::vector<std::wstring>(40, folder.file(L"a.bmp")), 168, 95, recordInto(log),
                [&](const std::wstring& file, int width, int height) {
                    // The event is manual-reset: once set it stays open, so 30, 31 and the later 7
                    // pass without waiting.
                    ++begun;
                    ::WaitForSingleObject(gate.get(), kTimeoutMs);
                    const std::string bytes = readWholeFile(file);
                    return decodeImage(bytes.data(), bytes.size(), width, height);
                });
    pumpFor(200);
    EXPECT_FALSE(loader.busy());  // nothing asked for, nothing made
    loader.want({7, 3, 5});
    // Without this wait the new wish could arrive before 7 is begun and drop it along with 3 and
    // 5.
    ASSERT_TRUE(pumpUntil([&] { return begun > 0; }, kTimeoutMs));
    loader.want({30, 31});  // 7 is being made: 3 and 5 are no longer wanted
    EXPECT_TRUE(loader.busy());
    ::SetEvent(gate.get());
    ASSERT_TRUE(pumpUntil([&] { return !loader.busy(); }, kTimeoutMs));
    EXPECT_EQ(log, (std::vector<std::pair<int, bool>>{{7, true}, {30, true}, {31, true}}));

    loader.want({7});  // once more: made again
    ASSERT_TRUE(pumpUntil([&] { return !loader.busy(); }, kTimeoutMs));
    EXPECT_EQ(log.back(), (std::pair<int, bool>{7, true}));
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ThumbnailLoaderTest, HeldJobsWaitForReleaseOrTheLongestHold) {
    std::vector<std::pair<int, bool>> log;
    // Longer than kTimeoutMs, so the pump after release can only succeed because of the release,
    // not because the hold ran out.
    loader.hold(60000);
    loader.load({folder.file(L"a.bmp")}, 168, 95, recordInto(log));
    loader.want({0});
    pumpFor(500);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(loader.busy());
    loader.release();
    ASSERT_TRUE(pumpUntil([&] { return !loader.busy(); }, kTimeoutMs));
    EXPECT_EQ(log.size(), 1u);

    // Never released: the pictures come all the same once the hold has lasted long enough.
    log.clear();
    // Far shorter than kTimeoutMs, so here the hold runs out by itself well before the pump gives
    // up.
    loader.hold(300);
    loader.load({folder.file(L"b.bmp")}, 168, 95, recordInto(log));
    loader.want({0});
    ASSERT_TRUE(pumpUntil([&] { return !loader.busy(); }, kTimeoutMs));
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
