/*
 * Checks on real windows what the listing of top-level windows, the queries about one window and
 * the search for a process's window return. Tests that need windows of their own register a class,
 * create small popups from it and compare the answers with what Win32 reports or with a Z order
 * they set themselves. A class object has to be declared before its windows: destruction runs in
 * reverse, and Windows refuses to unregister a class that still has a window.
 */
#include "util/window_enum.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A window class registered for one test and removed again with it.
class ScopedWindowClass {
public:
    // A failed registration, as for a name already in use, is only recorded here, so that a test
    // can assert on it.
    explicit ScopedWindowClass(std::string name) : name_(std::move(name)) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = name_.c_str();
        registered_ = ::RegisterClassA(&windowClass) != 0;
    }
    ~ScopedWindowClass() {
        if (registered_) ::UnregisterClassA(name_.c_str(), ::GetModuleHandleW(nullptr));
    }
    // A copy would unregister the class while the first object still relies on it.
    ScopedWindowClass(const ScopedWindowClass&) = delete;
    ScopedWindowClass& operator=(const ScopedWindowClass&) = delete;

    bool registered() const { return registered_; }
    const std::string& name() const { return name_; }

    // Small captionless popups: Wine's X11 driver leaves them to Wine rather than to a
    // window manager, so hiding them does not wait for one.
    UniqueWindow create(const char* title, bool visible = false) const {
        // Without WS_VISIBLE the popup starts hidden. It is shown without activation, so a test
        // does not take the focus. A failed creation gives an empty handle, which the caller has
        // to check.
        UniqueWindow window(::CreateWindowExA(0, name_.c_str(), title, WS_POPUP, 10, 10, 200, 120, nullptr,
                                              nullptr, ::GetModuleHandleW(nullptr), nullptr));
        if (window && visible) ::ShowWindow(window.get(), SW_SHOWNOACTIVATE);
        return window;
    }

private:
    std::string name_;
    bool registered_ = false;
};

// Puts `window` directly below `above` in the Z order.
void placeBelow(HWND window, HWND above) {
    ::SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::vector<HWND> handlesOf(const std::vector<TopWindowRecord>& records) {
    std::vector<HWND> handles;
    for (const TopWindowRecord& record : records) handles.push_back(record.window);
    return handles;
}

// The top-level windows as the Z order links them, independently of EnumWindows.
std::vector<HWND> zOrder() {
    std::vector<HWND> handles;
    // The desktop's first child is the topmost window, and each step goes one lower. Hidden
    // windows are part of the chain too.
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) handles.push_back(w);
    return handles;
}

const TopWindowRecord* recordOf(const std::vector<TopWindowRecord>& records, HWND window) {
    auto it = std::find_if(records.begin(), records.end(), [window](const auto& r) { return r.window == window; });
    // The pointer leads into the caller's vector and is good only until that vector changes.
    return it == records.end() ? nullptr : &*it;
}

}  // namespace

TEST(WindowSnapshot, ListsEveryTopLevelWindowInZOrderWithItsDetails) {
    ScopedWindowClass windowClass("ZephyrSnapshotTest");
    ASSERT_TRUE(windowClass.registered());
    UniqueWindow first = windowClass.create("snapshot first");
    UniqueWindow second = windowClass.create("snapshot second");
    UniqueWindow third = windowClass.create("snapshot third");
    ASSERT_TRUE(first && second && third);
    // An order unlike the creation order: third, first, second.
    ::SetWindowPos(third.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Each window goes directly below the one placed before it, so the three end up as neighbours.
    placeBelow(first.get(), third.get());
    placeBelow(second.get(), first.get());

    std::vector<TopWindowRecord> records;
    const int count = listTopLevelWindows(records);

    EXPECT_EQ(count, static_cast<int>(records.size()));
    // The Z order is read a second time here, so the desktop has to stay unchanged between the
    // listing and this line.
    EXPECT_EQ(handlesOf(records), zOrder());
    const std::vector<HWND> handles = handlesOf(records);
    auto position = [&](HWND w) { return std::find(handles.begin(), handles.end(), w) - handles.begin(); };
    EXPECT_EQ(position(first.get()), position(third.get()) + 1);
    EXPECT_EQ(position(second.get()), position(first.get()) + 1);

    const TopWindowRecord* record = recordOf(records, first.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->processId, ::GetCurrentProcessId());
    EXPECT_EQ(record->threadId, ::GetCurrentThreadId());
    EXPECT_EQ(record->title, "snapshot first");
    EXPECT_EQ(record->className, "ZephyrSnapshotTest");
}

// The returned count is the size of the whole list, not the number of windows added. With 4
// windows on the desktop, the first call gives 1 + 4 = 5 and the second 5 + 4 = 9, which is 2 * 5
// - 1.
TEST(WindowSnapshot, AppendsToTheGivenList) {
    std::vector<TopWindowRecord> records{TopWindowRecord{nullptr, 1, 2, "kept", "kept"}};
    const int once = listTopLevelWindows(records);
    const int twice = listTopLevelWindows(records);

    // Without a single window found, the comparison of the two runs below would pass with nothing
    // compared.
    ASSERT_GT(once, 1);
    EXPECT_EQ(twice, 2 * once - 1);
    EXPECT_EQ(records.front().title, "kept");
    // Compares the first run with the second by handle, leaving out the record that was there
    // before: with 4 windows, elements 1 to 4 against 5 to 8.
    EXPECT_TRUE(std::equal(records.begin() + 1, records.begin() + once, records.begin() + once,
                           [](const auto& a, const auto& b) { return a.window == b.window; }));
}

TEST(WindowQueries, TitleAndClassOfOwnWindows) {
    ScopedWindowClass windowClass("ZephyrQueryTest");
    ASSERT_TRUE(windowClass.registered());
    UniqueWindow untitled = windowClass.create("");
    // Bytes above 0x7F pass through the A calls: "海边日落" in GBK, which a Western code
    // page reads as Latin letters and gives back the same.
    const std::string title = "\xBA\xA3\xB1\xDF\xC8\xD5\xC2\xE4";
    UniqueWindow titled = windowClass.create(title.c_str());
    ASSERT_TRUE(untitled && titled);

    EXPECT_EQ(windowTitle(untitled.get()), "");
    EXPECT_EQ(windowTitle(titled.get()), title);
    EXPECT_EQ(windowClassName(titled.get()), "ZephyrQueryTest");
    EXPECT_EQ(windowProcessId(titled.get()), ::GetCurrentProcessId());
    EXPECT_EQ(windowThreadId(titled.get()), ::GetCurrentThreadId());
}

TEST(WindowQueries, ClassNamesAreCutTo49Bytes) {
    // 49 bytes is the longest name that comes back whole, 50 the shortest that is cut, and 60 lies
    // well past the limit.
    for (size_t length : {49u, 50u, 60u}) {
        SCOPED_TRACE(length);
        std::string name = "ZephyrLongClass";
        name.resize(length, 'x');
        // The differing last byte shows where the cut falls: at length 49 the result must still
        // end in E, at 50 and 60 it must hold only the x before it.
        name.back() = 'E';
        ScopedWindowClass windowClass(name);
        ASSERT_TRUE(windowClass.registered());
        UniqueWindow window = windowClass.create("long class");
        ASSERT_TRUE(window);
        EXPECT_EQ(windowClassName(window.get()), name.substr(0, 49));
    }
}

TEST(WindowQueries, GoneWindowGivesEmptyValues) {
    ScopedWindowClass windowClass("ZephyrGoneTest");
    UniqueWindow window = windowClass.create("soon gone");
    ASSERT_TRUE(window);
    // Keeps the bare handle value, since the owner forgets it on reset; the queries then get a
    // handle whose window no longer exists.
    const HWND gone = window.get();
    window.reset();

    EXPECT_EQ(windowProcessId(gone), 0u);
    EXPECT_EQ(windowThreadId(gone), 0u);
    EXPECT_EQ(windowTitle(gone), "");
    EXPECT_EQ(windowClassName(gone), "");
}

// Each test gets a fresh fixture. The classes are declared before the window members, so the
// windows are destroyed first and the classes can then be unregistered.
class FindProcessWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(windowClass_.registered()); }

    // Made in this order, each lands on top: hidden over upper over lower.
    void createWindows() {
        lower_ = windowClass_.create("find lower", true);
        upper_ = windowClass_.create("find upper", true);
        hidden_ = windowClass_.create("find hidden", false);
        ASSERT_TRUE(lower_ && upper_ && hidden_);
        // Sets the order explicitly, so that the tests do not depend on where showing a window has
        // put it.
        placeBelow(upper_.get(), hidden_.get());
        placeBelow(lower_.get(), upper_.get());
    }

    ScopedWindowClass windowClass_{"ZephyrFindTest"};
    ScopedWindowClass otherClass_{"ZephyrFindOther"};
    UniqueWindow lower_, upper_, hidden_;
    const DWORD self_ = ::GetCurrentProcessId();
};

// The hidden window is topmost and belongs to the same process, so it must be passed over; of the
// two visible ones the upper comes first.
TEST_F(FindProcessWindow, FindsTheFirstVisibleWindowOfTheProcessInZOrder) {
    createWindows();
    EXPECT_EQ(findProcessWindow(self_, {}, {}, 5000), upper_.get());
}

TEST_F(FindProcessWindow, ExaminesFurtherWindowsWhenAPartDoesNotMatch) {
    createWindows();
    UniqueWindow other = otherClass_.create("find other", true);  // on top of all
    ASSERT_TRUE(other);

    // Two visible windows, the other one and the upper one, lie above the match and must not end
    // the search.
    EXPECT_EQ(findProcessWindow(self_, std::string("lower"), {}, 5000), lower_.get());
    EXPECT_EQ(findProcessWindow(self_, {}, std::string("FindOther"), 5000), other.get());
    // The topmost window also has "find" in its title but is of the other class, so the answer is
    // the next one down.
    EXPECT_EQ(findProcessWindow(self_, std::string("find"), std::string("FindTest"), 5000), upper_.get());
    // Searches that must fail use up their whole limit, hence 200 ms here instead of 5000.
    EXPECT_EQ(findProcessWindow(self_, std::string("Find"), {}, 200), nullptr) << "parts are case-sensitive";
    EXPECT_EQ(findProcessWindow(self_, std::string("other"), std::string("FindTest"), 200), nullptr)
        << "both parts must match the same window";
    // The title matches, but a hidden window does not count.
    EXPECT_EQ(findProcessWindow(self_, std::string("hidden"), {}, 200), nullptr);
}

TEST_F(FindProcessWindow, GivesUpWhenTheTimeIsUp) {
    UniqueWindow hidden = windowClass_.create("only hidden", false);
    ASSERT_TRUE(hidden);
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_EQ(findProcessWindow(self_, std::string("only hidden"), {}, 300), nullptr);
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    // The tick count advances in steps of roughly 10 to 16 ms, so a wait of 300 ms can measure
    // slightly shorter.
    EXPECT_GE(elapsed, 280u);
    EXPECT_LT(elapsed, 3000u);

    // Now visible windows are there that would match, so an empty answer can come only from the
    // limit.
    createWindows();
    EXPECT_EQ(findProcessWindow(self_, {}, {}, 0), nullptr) << "a limit of 0 is already reached";
}

// The window becomes visible only when a timer fires, which needs the search to let
// this thread's messages through; -1 and no limit at all must both wait for it.
namespace {

// A timer set with SetTimer repeats until it is killed. Left running, it would show the window
// again after the test has hidden it for the second search.
void CALLBACK showOnTimer(HWND window, UINT, UINT_PTR timerId, DWORD) {
    ::KillTimer(window, timerId);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
}

}  // namespace

TEST_F(FindProcessWindow, MinusOneWaitsLikeNoLimitWhileProcessingMessages) {
    auto showLater = [](HWND window) { ::SetTimer(window, 1, 150, showOnTimer); };
    UniqueWindow late = windowClass_.create("late", false);
    ASSERT_TRUE(late);

    showLater(late.get());
    EXPECT_EQ(findProcessWindow(self_, std::string("late"), {}, -1), late.get());

    ::ShowWindow(late.get(), SW_HIDE);
    // Hidden again, the window gives the second search the same start as the first.
    showLater(late.get());
    EXPECT_EQ(findProcessWindow(self_, std::string("late")), late.get());
}
