#include "ui/thumbnail_loader.h"

#include "util/file_io.h"
#include "util/image_decode.h"
#include "util/trace.h"
#include "util/window_class.h"

#include <objbase.h>

#include <atomic>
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
    std::deque<std::pair<int, UniqueBitmap>> ready;
    bool wakeUpPosted = false;
    int delivered = 0;

    void run() {
        // Below the UI thread and the playback engine, which start at the same time.
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        for (size_t i = 0; i < files.size() && !cancelled; ++i) {
            UniqueBitmap thumbnail;
            if (make) {
                thumbnail = make(files[i], width, height);
            } else {
                const std::string bytes = readWholeFile(files[i]);
                thumbnail = decodeImage(bytes.data(), bytes.size(), width, height);
            }
            std::lock_guard lock(mutex);
            ready.emplace_back(static_cast<int>(i), std::move(thumbnail));
            if (!wakeUpPosted) wakeUpPosted = ::PostMessageW(target, kThumbnailsReady, 0, 0) != FALSE;
        }
        if (SUCCEEDED(com)) ::CoUninitialize();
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

void ThumbnailLoader::startWorker() {
    if (!job_ || workerStarted_) return;
    workerStarted_ = true;
    // The worker keeps the job alive by itself: a job dropped while a file is being
    // decoded ends after that file without anyone waiting for it.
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
    job_->cancelled = true;
    job_.reset();
}

bool ThumbnailLoader::busy() const {
    if (!job_) return false;
    std::lock_guard lock(job_->mutex);
    return job_->delivered < static_cast<int>(job_->files.size());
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
            ++job->delivered;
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
