#include "ui/thumbnail_loader.h"

#include "util/file_io.h"
#include "util/image_decode.h"
#include "util/trace.h"
#include "util/window_class.h"

#include <objbase.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

constexpr wchar_t kClassName[] = L"ZephyrDeskThumbnailLoader";
constexpr UINT kThumbnailsReady = WM_APP + 1;
constexpr UINT_PTR kHoldTimer = 1;
// Thumbnails handed over per turn of the message loop, at most: each costs the receiver
// well under a millisecond, and other messages get their turn in between.
constexpr DWORD kDeliverySliceMs = 15;

}  // namespace

struct ThumbnailLoader::Job {
    std::vector<std::wstring> files;
    int width = 0, height = 0;
    Delivery deliver;
    Maker make;
    HWND target = nullptr;
    std::atomic<bool> cancelled{false};

    std::mutex mutex;  // guards the fields below
    std::condition_variable asked;  // a file is wanted, or the job was dropped
    std::deque<int> wanted;         // not begun, the most wanted first
    bool making = false;            // a thumbnail is being made
    std::deque<std::pair<int, UniqueBitmap>> ready;
    bool wakeUpPosted = false;

    void run() {
        // Below the UI thread and the playback engine, which start at the same time.
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        for (;;) {
            int index = 0;
            {
                std::unique_lock lock(mutex);
                asked.wait(lock, [this] { return cancelled || !wanted.empty(); });
                if (cancelled) break;
                index = wanted.front();
                wanted.pop_front();
                making = true;
            }
            UniqueBitmap thumbnail;
            if (make) {
                thumbnail = make(files[static_cast<size_t>(index)], width, height);
            } else {
                const std::string bytes = readWholeFile(files[static_cast<size_t>(index)]);
                thumbnail = decodeImage(bytes.data(), bytes.size(), width, height);
            }
            std::lock_guard lock(mutex);
            making = false;
            ready.emplace_back(index, std::move(thumbnail));
            if (!wakeUpPosted) wakeUpPosted = ::PostMessageW(target, kThumbnailsReady, 0, 0) != FALSE;
        }
        if (SUCCEEDED(com)) ::CoUninitialize();
    }

    void drop() {
        std::lock_guard lock(mutex);
        cancelled = true;
        asked.notify_all();
    }
};

ThumbnailLoader::ThumbnailLoader() {
    WNDCLASSEXW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.lpszClassName = kClassName;
    registerWindowClass(windowClass);
    window_.reset(::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
    if (!window_) traceLastError(L"creating the thumbnail loader's window");
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ThumbnailLoader::~ThumbnailLoader() { cancel(); }

void ThumbnailLoader::load(std::vector<std::wstring> files, int width, int height, Delivery deliver, Maker make) {
    cancel();
    if (files.empty()) return;
    auto job = std::make_shared<Job>();
    job->files = std::move(files);
    job->width = width;
    job->height = height;
    job->deliver = std::move(deliver);
    job->make = std::move(make);
    job->target = window_.get();
    job_ = job;
    workerStarted_ = false;
    if (!held_) startWorker();
}

void ThumbnailLoader::want(std::vector<int> indexes) {
    if (!job_) return;
    std::lock_guard lock(job_->mutex);
    job_->wanted.clear();
    for (const int index : indexes) {
        if (index >= 0 && static_cast<size_t>(index) < job_->files.size()) job_->wanted.push_back(index);
    }
    if (!job_->wanted.empty()) job_->asked.notify_one();
}

void ThumbnailLoader::startWorker() {
    if (!job_ || workerStarted_) return;
    workerStarted_ = true;
    // The worker keeps the job alive by itself: a job dropped while a file is being
    // decoded ends after that file without anyone waiting for it. Between files asked
    // for, it waits.
    std::thread([job = job_] { job->run(); }).detach();
}

void ThumbnailLoader::hold(unsigned longestMs) {
    held_ = true;
    if (!::SetTimer(window_.get(), kHoldTimer, longestMs, nullptr)) release();
}

void ThumbnailLoader::release() {
    ::KillTimer(window_.get(), kHoldTimer);
    held_ = false;
    startWorker();
}

void ThumbnailLoader::cancel() {
    if (!job_) return;
    job_->drop();
    job_.reset();
}

bool ThumbnailLoader::busy() const {
    if (!job_) return false;
    std::lock_guard lock(job_->mutex);
    return !job_->wanted.empty() || job_->making || !job_->ready.empty();
}

void ThumbnailLoader::deliverSome() {
    const std::shared_ptr<Job> job = job_;  // a delivery may start a new job
    if (!job) return;
    const ULONGLONG end = ::GetTickCount64() + kDeliverySliceMs;
    for (;;) {
        std::pair<int, UniqueBitmap> next;
        {
            std::lock_guard lock(job->mutex);
            if (job->ready.empty()) {
                job->wakeUpPosted = false;
                return;
            }
            if (::GetTickCount64() >= end) {
                // The rest in a later turn, after the messages waiting now.
                job->wakeUpPosted = ::PostMessageW(job->target, kThumbnailsReady, 0, 0) != FALSE;
                return;
            }
            next = std::move(job->ready.front());
            job->ready.pop_front();
        }
        if (job->cancelled) return;
        if (job->deliver) job->deliver(next.first, std::move(next.second));
    }
}

LRESULT CALLBACK ThumbnailLoader::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ThumbnailLoader*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == kThumbnailsReady) {
        self->deliverSome();
        return 0;
    }
    if (self && message == WM_TIMER && wParam == kHoldTimer) {
        self->release();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}
