// devshell stands in for the shell's desktop windows in the other end-to-end tests,
// so its window tree has to match what the wallpaper attach looks for.

#include "e2e/process_helpers.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs the devshell program as a child process and looks at its windows from outside: the tree and
// Z order for each layout, the log file and the exit code. In the fixture, launch() has to come
// first, because it finds the Progman window that spawnWorkers() and TearDown() send their
// messages to. Handled messages are checked at once, while Z order, log lines and other late
// effects are polled with waitUntil. Windows are found by class name on one shared desktop, so two
// of these tests cannot run side by side.
constexpr UINT kSpawnWorkerMessage = 0x052C;
constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 10000;

std::wstring devshellPath() {
    // The empty wide literal in front turns the macro's narrow string literal into a wide one when
    // the compiler joins them.
    std::wstring relative = L"" DEVSHELL_EXE_PATH;
    for (wchar_t& c : relative) {
        if (c == L'/') c = L'\\';
    }
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
    // On success the length excludes the terminating null; when the buffer is too small it is the
    // size needed, so a value of MAX_PATH or more means `full` holds no path.
    return length > 0 && length < MAX_PATH ? std::wstring(full, length) : relative;
}

// Top-level windows of a class, top of the Z order first.
std::vector<HWND> topLevelWindows(const wchar_t* className) {
    std::vector<HWND> windows;
    // Each step continues behind the window found last, which is what gives the Z order. If that
    // window is destroyed between two steps, the search fails and the list ends early.
    for (HWND w = ::FindWindowExW(nullptr, nullptr, className, nullptr); w;
         w = ::FindWindowExW(nullptr, w, className, nullptr)) {
        windows.push_back(w);
    }
    return windows;
}

// The wallpaper program's own search: the first top-level WorkerW whose parent is Progman.
HWND firstWorkerOwnedBy(HWND progman) {
    for (HWND worker : topLevelWindows(L"WorkerW")) {
        // For a top-level popup window GetParent returns the owner, so a worker can belong to
        // Progman and still be listed among the top-level windows.
        if (::GetParent(worker) == progman) return worker;
    }
    return nullptr;
}

// Direct children only: Progman stops counting as the holder as soon as the view has moved into a
// worker.
bool holdsIcons(HWND window) { return ::FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr) != nullptr; }

// Wine restacks newly shown windows a little after the fact and devshell then restores
// the desktop's order, so Z-order checks allow it a moment.
constexpr DWORD kSettleMs = 2000;

RECT screenRect() { return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

RECT windowRect(HWND window) {
    // Zeroed so that a window that is already gone gives "0,0,0,0" in a failure message, not
    // leftover stack contents.
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

// Rectangles compare and print as "left,top,right,bottom".

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class DevShell : public ::testing::Test {
protected:
    // Starts devshell with a layout and waits until its Progman exists.
    void launch(const wchar_t* layout, std::vector<std::wstring> extraArguments = {}) {
        ASSERT_FALSE(log_.path().empty());
        // A Progman left over would satisfy the wait below at once, and the test would then
        // examine the wrong shell.
        ASSERT_EQ(::FindWindowW(L"Progman", nullptr), nullptr) << "a shell from an earlier test is still running";
        std::vector<std::wstring> arguments{std::wstring(L"--layout=") + layout, L"--log=" + log_.path()};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        shell_ = ChildProcess::start(devshellPath(), arguments);
        ASSERT_TRUE(shell_) << "cannot start devshell, error " << ::GetLastError();
        progman_ = waitForWindow(L"Progman", L"Program Manager", kStartTimeoutMs);
        ASSERT_NE(progman_, nullptr);
    }

    void spawnWorkers() {
        DWORD_PTR reply = 0;
        // A result other than 0 means Progman's window procedure has handled the message, so the
        // tests look for the workers straight afterwards without polling. A shell that hangs fails
        // here after a second.
        ASSERT_NE(::SendMessageTimeoutW(progman_, kSpawnWorkerMessage, 0, 0, SMTO_NORMAL, 1000, &reply), 0);
    }

    std::string log() const { return readWholeFile(log_.path()); }

    // Closing Progman ends devshell normally.
    void TearDown() override {
        // Tests that end devshell themselves arrive here with nothing left to close.
        if (!shell_ || !shell_->running()) return;
        ::PostMessageW(progman_, WM_CLOSE, 0, 0);
        // A timeout gives an empty optional, which is not equal to 0 either, so a shell that hangs
        // fails here; the ChildProcess destructor then terminates it.
        EXPECT_EQ(shell_->waitForExit(kExitTimeoutMs), 0u);
    }

    // Declared before the process so that it is destroyed after it: devshell is gone by the time
    // its log file is deleted.
    ScopedTempFile log_{L"dsh"};
    std::optional<ChildProcess> shell_;
    HWND progman_ = nullptr;
};

}  // namespace

TEST_F(DevShell, ProgmanCoversTheScreenWithTheIconsInside) {
    launch(L"win10");
    EXPECT_EQ(describe(windowRect(progman_)), describe(screenRect()));
    EXPECT_TRUE(::IsWindowVisible(progman_));
    // No next window means that nothing lies below Progman.
    EXPECT_TRUE(waitUntil([&] { return ::GetWindow(progman_, GW_HWNDNEXT) == nullptr; }, kSettleMs))
        << "Progman is at the bottom of the Z order";
    const HWND defView = ::FindWindowExW(progman_, nullptr, L"SHELLDLL_DefView", nullptr);
    ASSERT_NE(defView, nullptr);
    EXPECT_NE(::FindWindowExW(defView, nullptr, L"SysListView32", L"FolderView"), nullptr);
    EXPECT_TRUE(topLevelWindows(L"WorkerW").empty()) << "no worker before 0x052C";
}

TEST_F(DevShell, Windows7LayoutHasOneClosableWorkerOwnedByProgman) {
    launch(L"win7");
    spawnWorkers();

    const std::vector<HWND> workers = topLevelWindows(L"WorkerW");
    ASSERT_EQ(workers.size(), 1u);
    const HWND worker = workers.front();
    EXPECT_EQ(::GetParent(worker), progman_);
    EXPECT_TRUE(holdsIcons(progman_)) << "icons stay in Progman";

    ::PostMessageW(worker, WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return !::IsWindow(worker); }, 5000));
    // The whole log is compared, so making the worker must not have written a line of its own.
    EXPECT_EQ(log(), "close WorkerW\n");
    EXPECT_TRUE(::IsWindow(progman_));

    // The next request makes a worker again, as the Windows 7 shell does.
    spawnWorkers();
    const std::vector<HWND> remade = topLevelWindows(L"WorkerW");
    ASSERT_EQ(remade.size(), 1u);
    EXPECT_EQ(::GetParent(remade.front()), progman_);
}

TEST_F(DevShell, Windows10LayoutPutsAnEmptyWorkerRightBehindTheIcons) {
    launch(L"win10");
    spawnWorkers();

    // Filled by the lambda on each poll; the checks after the wait use the list from the last one.
    std::vector<HWND> workers;
    // From the top: the icons' worker, right behind it the empty one, then Progman.
    EXPECT_TRUE(waitUntil(
        [&] {
            workers = topLevelWindows(L"WorkerW");
            // The size is tested first because the indexing after it needs both entries.
            return workers.size() == 2 && holdsIcons(workers[0]) && ::GetWindow(workers[0], GW_HWNDNEXT) == workers[1] &&
                   ::GetWindow(workers[1], GW_HWNDNEXT) == progman_;
        },
        kSettleMs));
    ASSERT_EQ(workers.size(), 2u);
    // Told apart by content and not by position, so the checks below still examine the right
    // windows when the order never settled.
    const HWND iconWorker = holdsIcons(workers[0]) ? workers[0] : workers[1];
    const HWND wallpaperWorker = iconWorker == workers[0] ? workers[1] : workers[0];
    EXPECT_TRUE(holdsIcons(iconWorker));
    EXPECT_FALSE(holdsIcons(progman_)) << "the icons moved";
    EXPECT_NE(::GetParent(iconWorker), progman_);
    EXPECT_EQ(::FindWindowExW(wallpaperWorker, nullptr, nullptr, nullptr), nullptr) << "the wallpaper worker is empty";
    // The icons' worker comes first in the Z order but is not owned by Progman, so the search has
    // to pass over it.
    EXPECT_EQ(firstWorkerOwnedBy(progman_), wallpaperWorker);
    EXPECT_EQ(describe(windowRect(wallpaperWorker)), describe(screenRect()));
    EXPECT_TRUE(::IsWindowVisible(wallpaperWorker));

    // The icon layer is shaped to its icons, so the video behind it shows around them.
    RECT iconArea{};
    // ERROR is also the result for a window without a region, so this fails if the icon layer was
    // never shaped. The box is relative to the window's own corner.
    ASSERT_NE(::GetWindowRgnBox(iconWorker, &iconArea), ERROR);
    // On a screen 1280 pixels wide the icons' region has to end left of 640.
    EXPECT_LT(iconArea.right, screenRect().right / 2) << describe(iconArea);
}

TEST_F(DevShell, Windows11LayoutMakesIconsAndWorkerChildrenOfProgman) {
    launch(L"win11");
    spawnWorkers();

    EXPECT_TRUE(topLevelWindows(L"WorkerW").empty());
    EXPECT_EQ(firstWorkerOwnedBy(progman_), nullptr);
    // GW_CHILD gives the topmost child; following GW_HWNDNEXT from there walks down the siblings,
    // and the null expected after the second proves that Progman has exactly two.
    const HWND top = ::GetWindow(progman_, GW_CHILD);
    ASSERT_NE(top, nullptr);
    const HWND below = ::GetWindow(top, GW_HWNDNEXT);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(top, ::FindWindowExW(progman_, nullptr, L"SHELLDLL_DefView", nullptr));
    EXPECT_EQ(below, ::FindWindowExW(progman_, nullptr, L"WorkerW", nullptr));
    EXPECT_EQ(::GetWindow(below, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(::GetParent(below), progman_);
    // GetWindowRect reports screen coordinates for child windows too, so parent and children
    // compare directly.
    EXPECT_EQ(describe(windowRect(top)), describe(windowRect(progman_)));
    EXPECT_EQ(describe(windowRect(below)), describe(windowRect(progman_)));
}

TEST_F(DevShell, LaterSpawnRequestsChangeNothing) {
    launch(L"win10");
    spawnWorkers();
    auto workers = [] {
        std::vector<HWND> windows = topLevelWindows(L"WorkerW");
        // Sorted by handle because the list comes in Z order, which may change between two calls
        // without any window being made or destroyed.
        std::sort(windows.begin(), windows.end());
        return windows;
    };
    const std::vector<HWND> first = workers();
    spawnWorkers();
    spawnWorkers();
    EXPECT_EQ(workers(), first);
    EXPECT_EQ(first.size(), 2u);
}

// One layout to run the test with; workerIsChild decides both how the worker is found and which
// window has to lie beneath it.
struct WorkerCase {
    const char* name;
    const wchar_t* layout;
    bool workerIsChild;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WorkerCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const WorkerCase& workerCase, std::ostream* out) { *out << workerCase.name; }

class DevShellWorker : public DevShell, public ::testing::WithParamInterface<WorkerCase> {};

// What the wallpaper program does after creating its video window in the worker.
TEST_P(DevShellWorker, LogsTheHideAndShowOfTheWallpaperWorker) {
    launch(GetParam().layout);
    spawnWorkers();
    // A child window does not appear in a search of the top-level windows, so the Windows 11
    // worker is looked up inside Progman.
    const HWND worker = GetParam().workerIsChild ? ::FindWindowExW(progman_, nullptr, L"WorkerW", nullptr)
                                                 : firstWorkerOwnedBy(progman_);
    ASSERT_NE(worker, nullptr);
    // Right above Progman, or the bottom child of Progman.
    const HWND expectedBelow = GetParam().workerIsChild ? nullptr : progman_;

    ::ShowWindow(worker, SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(worker));
    ::ShowWindow(worker, SW_SHOWNORMAL);
    EXPECT_TRUE(::IsWindowVisible(worker));

    // Equality with the full text also rejects a repeated or additional line, not just a missing
    // one.
    EXPECT_TRUE(waitUntil([&] { return log() == "hide WorkerW\nshow WorkerW\n"; }, 5000)) << log();
    EXPECT_TRUE(waitUntil([&] { return ::GetWindow(worker, GW_HWNDNEXT) == expectedBelow; }, kSettleMs))
        << "showing the worker must not lift it over the icons";
}

INSTANTIATE_TEST_SUITE_P(Layouts, DevShellWorker,
                         ::testing::Values(WorkerCase{"Win7", L"win7", false}, WorkerCase{"Win10", L"win10", false},
                                           WorkerCase{"Win11", L"win11", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevShell, EndsAfterTheGivenTime) {
    launch(L"win10", {L"--exit-after=300"});
    EXPECT_EQ(shell_->waitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(::FindWindowW(L"Progman", nullptr), nullptr);
}

TEST_F(DevShell, EndsWhenProgmanIsClosed) {
    launch(L"win10");
    spawnWorkers();
    ::PostMessageW(progman_, WM_CLOSE, 0, 0);
    EXPECT_EQ(shell_->waitForExit(kExitTimeoutMs), 0u);
    EXPECT_TRUE(topLevelWindows(L"WorkerW").empty());
}

// A hidden top-level window of the test's own that counts the shell's "TaskbarCreated"
// broadcasts; messages reach it while its thread pumps them (see pumped()).
class TaskbarCreatedListener {
public:
    // The window is popup style without a parent, hence top-level: a message-only window would not
    // receive broadcasts. The address of count_ is stored only after creation, which is enough
    // because the procedure reads it for "TaskbarCreated" alone.
    TaskbarCreatedListener() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"DevShellTestTaskbarListener";
        ::RegisterClassExW(&windowClass);
        window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, windowClass.hInstance, nullptr));
        ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&count_));
    }
    bool ok() const { return window_.get() != nullptr; }
    // Returns the total since construction, not the number of new messages. PeekMessageW also
    // delivers messages sent from other threads, so a broadcast counts whether it was sent or
    // posted.
    int pumped() {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        return count_;
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The id is assigned at run time and is the same for every program that registers this
        // string, so it cannot be a case label.
        if (message == ::RegisterWindowMessageW(L"TaskbarCreated")) {
            ++*reinterpret_cast<int*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    UniqueWindow window_;
    // The window keeps a pointer to this field, so the object must stay where it was constructed.
    int count_ = 0;
};

TEST_F(DevShell, RestartMakesNewDesktopWindowsAndAnnouncesTheTaskbar) {
    // Created before the shell so that an announcement during the first start would be counted;
    // the check for 0 below relies on that.
    TaskbarCreatedListener listener;
    ASSERT_TRUE(listener.ok());
    launch(L"win10");
    spawnWorkers();
    const HWND oldProgman = progman_;
    const HWND oldWorker = firstWorkerOwnedBy(progman_);
    ASSERT_NE(oldWorker, nullptr);
    EXPECT_EQ(listener.pumped(), 0);

    // This second process only passes the request on and ends with 0; the shell started by
    // launch() keeps running and replaces its windows.
    auto restart = ChildProcess::start(devshellPath(), {L"--restart"});
    ASSERT_TRUE(restart);
    EXPECT_EQ(restart->waitForExit(kExitTimeoutMs), 0u);

    EXPECT_TRUE(waitUntil([&] { return listener.pumped() == 1; }, kStartTimeoutMs));
    // TearDown() posts WM_CLOSE to progman_, so it has to name the new window; the old handle
    // would leave the shell running.
    progman_ = ::FindWindowW(L"Progman", L"Program Manager");
    ASSERT_NE(progman_, nullptr);
    EXPECT_NE(progman_, oldProgman);
    EXPECT_FALSE(::IsWindow(oldProgman));
    EXPECT_FALSE(::IsWindow(oldWorker));
    EXPECT_TRUE(shell_->running());
    EXPECT_TRUE(topLevelWindows(L"WorkerW").empty()) << "the new shell makes its workers on request";
    EXPECT_TRUE(holdsIcons(progman_));

    spawnWorkers();
    EXPECT_NE(firstWorkerOwnedBy(progman_), nullptr);
    EXPECT_EQ(log(), "restart\n");
}

TEST(DevShellArguments, RestartWithoutARunningShellFails) {
    auto restart = ChildProcess::start(devshellPath(), {L"--restart"});
    ASSERT_TRUE(restart);
    // Differs from the 2 given for refused arguments, so a caller can tell the two failures apart.
    EXPECT_EQ(restart->waitForExit(kExitTimeoutMs), 3u);
}

TEST(DevShellArguments, UnknownArgumentsAreRefused) {
    // A known option with an unknown value, one whose value is not a number, and an option that
    // does not exist.
    for (const wchar_t* argument : {L"--layout=win8", L"--exit-after=soon", L"--verbose"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(argument)));
        auto shell = ChildProcess::start(devshellPath(), {argument});
        ASSERT_TRUE(shell);
        EXPECT_EQ(shell->waitForExit(kExitTimeoutMs), 2u);
    }
}
