// Hotkey registration and the window procedure that hands WM_HOTKEY to the handlers,
// on windows of the test's own whose procedure records what reaches it.

#include "globals/globals.h"
#include "system/hotkeys.h"
#include "temp_folder.h"
#include "util/trace.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT;
// A private message with a result of its own: getting 1234 back from SendMessage shows that the
// return value travels through the replaced procedure as well.
constexpr UINT kEchoMessage = WM_APP + 7;
constexpr LRESULT kEchoResult = 1234;

// Everything a window procedure receives. The memberwise comparison lets a test compare a whole
// list of calls at once.
struct Call {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Call&) const = default;
};

// Window procedures have no parameter for a test object, so the calls are collected at file level
// and cleared in SetUp.
std::vector<Call> ownProcedureCalls;
std::vector<Call> handlerCalls;

// Records just the two messages the tests are about; windows receive many others when they are
// created or given a title, and those would spoil the exact comparisons.
LRESULT CALLBACK ownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kEchoMessage || message == WM_HOTKEY) ownProcedureCalls.push_back({window, message, wParam, lParam});
    if (message == kEchoMessage) return kEchoResult;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK recordingHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    handlerCalls.push_back({window, message, wParam, lParam});
    // Differs from kEchoResult and from the usual 0, so the sender can tell which procedure
    // answered.
    return 77;
}

UniqueWindow makeWindow(bool visible) {
    // The class is registered on the first call and its atom reused afterwards, since registering
    // the same name again in one process would fail.
    static const ATOM cls = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ownProcedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZephyrTestHotkeyWindow";
        return ::RegisterClassW(&wc);
    }();
    return UniqueWindow(::CreateWindowExW(0, MAKEINTATOM(cls), L"", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 50,
                                          50, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
}

// The wide variant fits a class registered with RegisterClassW; for such a window the ANSI variant
// may give a special handle instead of the address, and the comparisons would fail.
WNDPROC procedureOf(HWND window) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)); }

class HotkeysTest : public testing::Test {
protected:
    void SetUp() override {
        initGlobals();
        globals().hotkeyPrevWndProc = nullptr;
        ownProcedureCalls.clear();
        handlerCalls.clear();
        window = makeWindow(false);
    }
    // Runs while the window still exists and before the table is emptied, as both are needed to
    // release the hotkeys. Where one id has two entries, the second release merely fails.
    void TearDown() override {
        for (const HotkeyEntry& entry : globals().hotkeyTable) ::UnregisterHotKey(entry.window, entry.id);
        initGlobals();
        globals().hotkeyPrevWndProc = nullptr;
    }

    UniqueWindow window;
};

TEST_F(HotkeysTest, ThreeRegistrationsFillTheTableInOrderAndReplaceTheProcedureOnceAtTheFirst) {
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F7, recordingHandler, 1));
    EXPECT_EQ(procedureOf(window.get()), &hotkeyWindowProc);
    EXPECT_EQ(globals().hotkeyPrevWndProc, &ownProcedure);
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F8, recordingHandler, 2));
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F9, recordingHandler, 3));
    // A second replacement would save hotkeyWindowProc as the previous procedure, and a message
    // passed on would come back to it endlessly.
    EXPECT_EQ(globals().hotkeyPrevWndProc, &ownProcedure) << "replaced a second time";

    const auto& table = globals().hotkeyTable;
    ASSERT_EQ(table.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table[i].id, i + 1);
        EXPECT_EQ(table[i].window, window.get());
        EXPECT_EQ(table[i].handler, &recordingHandler);
        // The result is a position counted from one, which leaves 0 free to mean not found, as for
        // id 4 below.
        EXPECT_EQ(findHotkeyEntry(i + 1), i + 1);
    }
    EXPECT_EQ(findHotkeyEntry(4), 0);
}

TEST_F(HotkeysTest, HotkeyGoesToItsHandlerAndEverythingElseToTheWindowsOwnProcedure) {
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F7, recordingHandler, 1));
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F8, recordingHandler, 2));
    // WM_HOTKEY carries the modifiers in the low word and the key in the high word; this builds
    // the value the system would send for the second hotkey.
    const LPARAM keys = MAKELPARAM(kModifiers, VK_F8);

    EXPECT_EQ(::SendMessageW(window.get(), WM_HOTKEY, 2, keys), 77);
    EXPECT_EQ(handlerCalls, (std::vector<Call>{{window.get(), WM_HOTKEY, 2, keys}}));
    EXPECT_TRUE(ownProcedureCalls.empty()) << "the window's own procedure saw WM_HOTKEY";

    // A value above one byte and a negative one show that both parameters are passed on unaltered.
    EXPECT_EQ(::SendMessageW(window.get(), kEchoMessage, 0xABCD, -5), kEchoResult);
    EXPECT_EQ(ownProcedureCalls, (std::vector<Call>{{window.get(), kEchoMessage, 0xABCD, -5}}));
    EXPECT_EQ(handlerCalls.size(), 1u);

    // An id nobody registered here is the window's own business.
    ::SendMessageW(window.get(), WM_HOTKEY, 9, 0);
    // The echo message is still first in the list, so the last entry is the one to look at.
    EXPECT_EQ(ownProcedureCalls.back(), (Call{window.get(), WM_HOTKEY, 9, 0}));
}

TEST_F(HotkeysTest, TextMessagesPassTheReplacedProcedureUnchanged) {
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F7, recordingHandler, 1));
    // No single ANSI code page is likely to hold Chinese characters and these accented letters
    // together, so a detour through ANSI text would damage the title.
    const std::wstring title = L"海边日落 – Ünïcode";
    ::SetWindowTextW(window.get(), title.c_str());
    wchar_t read[64]{};
    ::GetWindowTextW(window.get(), read, 64);
    EXPECT_EQ(std::wstring(read), title);
}

// Id 0 could not be told apart from the 0 that findHotkeyEntry gives for an id without an entry.
TEST_F(HotkeysTest, IdZeroIsRefusedAndLeavesEverythingAsItWas) {
    EXPECT_FALSE(registerHotkey(window.get(), kModifiers, VK_F7, recordingHandler, 0));
    EXPECT_TRUE(globals().hotkeyTable.empty());
    EXPECT_EQ(procedureOf(window.get()), &ownProcedure);
    // The combination was not taken.
    ASSERT_TRUE(::RegisterHotKey(window.get(), 50, kModifiers, VK_F7));
    ::UnregisterHotKey(window.get(), 50);
}

TEST_F(HotkeysTest, RegisteringAnIdAgainFreesItsEarlierCombination) {
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F7, recordingHandler, 1));
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F8, recordingHandler, 1));
    EXPECT_EQ(globals().hotkeyTable.size(), 2u) << "entries are never removed";
    // Both entries carry id 1 and the search gives the first, at position 1.
    EXPECT_EQ(findHotkeyEntry(1), 1);
    EXPECT_TRUE(::RegisterHotKey(window.get(), 50, kModifiers, VK_F7)) << "F7 is still held";
    ::UnregisterHotKey(window.get(), 50);
}

TEST_F(HotkeysTest, ACombinationHeldElsewhereFailsQuietlyIntoTheTraceAndTheNextOneReplacesTheProcedure) {
    TempFolder folder;
    redirectTraceFile(folder.file(L"trace.log"));
    UniqueWindow holder = makeWindow(false);
    // A combination can be held once in the whole system, so another window of the same process is
    // enough to make the next registration fail.
    ASSERT_TRUE(::RegisterHotKey(holder.get(), 60, kModifiers, VK_F7));

    EXPECT_FALSE(registerHotkey(window.get(), kModifiers, VK_F7, recordingHandler, 1));
    EXPECT_TRUE(globals().hotkeyTable.empty());
    EXPECT_EQ(procedureOf(window.get()), &ownProcedure);

    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F8, recordingHandler, 2));
    ASSERT_TRUE(registerHotkey(window.get(), kModifiers, VK_F9, recordingHandler, 3));
    EXPECT_EQ(globals().hotkeyTable.size(), 2u);
    EXPECT_EQ(globals().hotkeyTable[0].id, 2);
    // The replacement goes with the first registration that succeeds, here id 2, not with the
    // first attempt or with id 1.
    EXPECT_EQ(procedureOf(window.get()), &hotkeyWindowProc);

    ::UnregisterHotKey(holder.get(), 60);
    // The trace target outlives this test, so it is reset before the folder goes out of scope.
    redirectTraceFile({});
    EXPECT_NE(folder.readFile(L"trace.log").find("RegisterHotKey id 1"), std::string::npos)
        << folder.readFile(L"trace.log");
}

TEST_F(HotkeysTest, WithoutAWindowTheFirstVisibleWindowOfTheProcessIsUsed) {
    // The fixture's window exists as well but is hidden, so the search has to pass over it.
    UniqueWindow visible = makeWindow(true);
    ASSERT_TRUE(registerHotkey(nullptr, kModifiers, VK_F7, recordingHandler, 1));
    ASSERT_EQ(globals().hotkeyTable.size(), 1u);
    EXPECT_EQ(globals().hotkeyTable[0].window, visible.get());
    EXPECT_EQ(procedureOf(visible.get()), &hotkeyWindowProc);
}

}  // namespace
