// The logon task: the definition handed to Task Scheduler read back through an XML
// parser, and what Task Scheduler keeps of it once registered. Wine 8 keeps only the
// settings (docs/wine.md); Windows keeps and reports the rest, which the registration
// test then checks as well.

#include "app/logon_task.h"
#include "core/logon_task_xml.h"
#include "util/com_apartment.h"

#include <gtest/gtest.h>
#include <msxml2.h>
#include <taskschd.h>
#include <wrl/client.h>

#include <optional>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

// In XPath a name without a prefix means an element in no namespace. The task elements belong to
// this one, so it is bound to the prefix t for use in the queries.
constexpr wchar_t kTaskNamespace[] = L"xmlns:t='http://schemas.microsoft.com/windows/2004/02/mit/task'";
// IXMLDOMDocument2, which the headers declare without its identifier.
constexpr IID kXmlDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Takes over the string and frees it, so the caller must not use it again. Null gives an empty
// string.
std::wstring taken(BSTR text) {
    std::wstring value = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return value;
}

// Loads a text into MSXML and answers XPath queries on it. If the parser cannot be created,
// document_ stays null and loaded() is false, so a test must assert loaded() before it calls
// text().
class ParsedXml {
public:
    explicit ParsedXml(const std::wstring& xml) {
        CLSID documentClass{};
        if (FAILED(::CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &documentClass)) ||
            FAILED(::CoCreateInstance(documentClass, nullptr, CLSCTX_INPROC_SERVER, kXmlDocument2,
                                      reinterpret_cast<void**>(document_.GetAddressOf())))) {
            return;
        }
        VARIANT_BOOL loaded = VARIANT_FALSE;
        BSTR text = ::SysAllocString(xml.c_str());
        // Text that is not well formed leaves loaded at VARIANT_FALSE, which is how a missing
        // escape in the definition would show up.
        document_->loadXML(text, &loaded);
        ::SysFreeString(text);
        loaded_ = loaded == VARIANT_TRUE;
        // MSXML 3.0 uses its older pattern language unless told otherwise, so XPath has to be
        // chosen before the first query.
        setProperty(L"SelectionLanguage", L"XPath");
        setProperty(L"SelectionNamespaces", kTaskNamespace);
    }
    bool loaded() const { return loaded_; }

    // The text of the node at `path` (XPath, task elements prefixed "t:"); empty when absent.
    std::optional<std::wstring> text(const wchar_t* path) const {
        ComPtr<IXMLDOMNode> node;
        BSTR query = ::SysAllocString(path);
        const HRESULT found = document_->selectSingleNode(query, &node);
        ::SysFreeString(query);
        // Without a match the call gives S_FALSE, which counts as success for SUCCEEDED, so the
        // result is compared with S_OK itself.
        if (found != S_OK || !node) return std::nullopt;
        BSTR value = nullptr;
        node->get_text(&value);
        // The node's text comes with entities resolved, so a test can compare it with the plain
        // string it passed in.
        return taken(value);
    }

private:
    void setProperty(const wchar_t* name, const wchar_t* value) {
        VARIANT v;
        v.vt = VT_BSTR;
        // The variant owns this string and VariantClear frees it; the property name is a separate
        // string and is freed on its own.
        v.bstrVal = ::SysAllocString(value);
        BSTR n = ::SysAllocString(name);
        document_->setProperty(n, v);
        ::SysFreeString(n);
        ::VariantClear(&v);
    }

    ComPtr<IXMLDOMDocument2> document_;
    bool loaded_ = false;
};

TEST(LogonTaskDefinition, ReadsAsTheTaskTheProgramNeeds) {
    const ComApartment apartment;
    const std::wstring user = L"R&D\\ann";
    // The ampersands and angle brackets are markup in XML, so these values come back unchanged
    // only if logonTaskXml escapes them.
    const std::wstring command = L"\"C:\\R&D <tools>\\zephyrdesk.exe\"";
    const ParsedXml xml(logonTaskXml(user, command));
    ASSERT_TRUE(xml.loaded());

    struct Expected {
        const wchar_t* path;
        std::wstring value;
    } expected[] = {
        {L"/t:Task/t:Triggers/t:LogonTrigger/t:UserId", user},
        {L"/t:Task/t:Triggers/t:LogonTrigger/t:Enabled", L"true"},
        {L"/t:Task/t:Principals/t:Principal/t:UserId", user},
        {L"/t:Task/t:Principals/t:Principal/t:LogonType", L"InteractiveToken"},
        {L"/t:Task/t:Principals/t:Principal/t:RunLevel", L"HighestAvailable"},
        {L"/t:Task/t:Settings/t:ExecutionTimeLimit", L"PT0S"},
        {L"/t:Task/t:Settings/t:DisallowStartIfOnBatteries", L"false"},
        {L"/t:Task/t:Settings/t:StopIfGoingOnBatteries", L"false"},
        {L"/t:Task/t:Actions/t:Exec/t:Command", command},
    };
    for (const Expected& e : expected) {
        // The paths are plain ASCII, so narrowing them character by character for the message
        // loses nothing.
        EXPECT_EQ(xml.text(e.path), e.value) << std::string(e.path, e.path + wcslen(e.path));
    }
    // One trigger and one action: nothing else starts or runs.
    EXPECT_TRUE(xml.text(L"/t:Task/t:Triggers/*[2]") == std::nullopt);
    // The star matches an element of any name, so no second action of whatever kind can go
    // unnoticed.
    EXPECT_TRUE(xml.text(L"/t:Task/t:Actions/*[2]") == std::nullopt);
    EXPECT_FALSE(xml.text(L"/t:Task/t:Actions/t:Exec/t:Arguments").has_value());
}

// A store holding one task, which records what it is asked to register.
class RecordingTaskStore : public LogonTaskStore {
public:
    // No value stands for a task that does not exist, an empty string for one whose command is not
    // reported.
    explicit RecordingTaskStore(std::optional<std::wstring> command) : command_(std::move(command)) {}

    std::optional<std::wstring> command(const std::wstring& taskName) override {
        asked.push_back(taskName);
        return command_;
    }
    bool registerTask(const std::wstring& taskName, const std::wstring& definitionXml) override {
        // Name and definition are joined into one string, so a single comparison checks both.
        registered.push_back(taskName + L": " + definitionXml);
        // Registration succeeds every time here, so a false from syncLogonTask means that it chose
        // not to write.
        return true;
    }

    // Kept in order of the calls, so a test also sees a lookup or registration made twice.
    std::vector<std::wstring> asked;
    std::vector<std::wstring> registered;

private:
    std::optional<std::wstring> command_;
};

// The decision, without Task Scheduler: the task is written when it starts anything but
// exactly this program, and only for a known user.
TEST(LogonTaskDecision, TheTaskIsRewrittenWhenItDoesNotStartThisProgram) {
    const std::wstring here = L"\"C:\\Program Files (x86)\\ZephyrDesk\\zephyrdesk.exe\"";
    const std::wstring user = L"PC\\ann";
    // Paths are compared as exact text. Another letter case or missing quotes count as a different
    // command and lead to a rewrite, even though they name the same file.
    const struct {
        const char* name;
        std::optional<std::wstring> registered;
        std::wstring userId;
        bool writes;
    } cases[] = {
        {"no task yet", std::nullopt, user, true},
        {"the program moved", L"\"D:\\Old place\\zephyrdesk.exe\"", user, true},
        {"the same path in other letter case", L"\"c:\\program files (x86)\\zephyrdesk\\ZEPHYRDESK.EXE\"", user,
         true},
        {"the same path without quotes", L"C:\\Program Files (x86)\\ZephyrDesk\\zephyrdesk.exe", user, true},
        {"a task whose command is not reported (Wine)", L"", user, true},
        {"this program", here, user, false},
        {"moved, but the signed-in user is unknown", L"\"D:\\Old place\\zephyrdesk.exe\"", L"", false},
    };
    for (const auto& c : cases) {
        // A new store for each case keeps the recorded calls apart.
        RecordingTaskStore store(c.registered);
        EXPECT_EQ(syncLogonTask(store, L"zephyrdesk", here, c.userId), c.writes) << c.name;
        EXPECT_EQ(store.asked, std::vector<std::wstring>{L"zephyrdesk"}) << c.name;
        // A case that writes expects exactly one registration, with the definition logonTaskXml
        // builds for the same user and command; the others expect an empty list.
        const std::vector<std::wstring> expected =
            c.writes ? std::vector<std::wstring>{L"zephyrdesk: " + logonTaskXml(c.userId, here)} : std::vector<std::wstring>{};
        EXPECT_EQ(store.registered, expected) << c.name;
    }
}

// Task Scheduler's own view of a registered task.
class RegisteredTask {
public:
    explicit RegisteredTask(const wchar_t* name) {
        ComPtr<ITaskService> service;
        // Empty variants passed to Connect mean the local computer and the current user.
        VARIANT none;
        ::VariantInit(&none);
        BSTR root = ::SysAllocString(L"\\");
        BSTR taskName = ::SysAllocString(name);
        // Each step needs the object from the one before, and the chain stops at the first
        // failure. definition_ then stays null, so exists() is false whether the service, the
        // folder or the task was missing.
        if (SUCCEEDED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&service))) &&
            SUCCEEDED(service->Connect(none, none, none, none)) && SUCCEEDED(service->GetFolder(root, &folder_)) &&
            SUCCEEDED(folder_->GetTask(taskName, &task_))) {
            task_->get_Definition(&definition_);
        }
        ::SysFreeString(root);
        ::SysFreeString(taskName);
    }
    bool exists() const { return definition_ != nullptr; }
    // The pointer is borrowed: it is valid as long as this object lives, and the caller must not
    // release it.
    ITaskDefinition* definition() const { return definition_.Get(); }

private:
    ComPtr<ITaskFolder> folder_;
    ComPtr<IRegisteredTask> task_;
    ComPtr<ITaskDefinition> definition_;
};

// Removes the task if there is one. The result is not looked at, because a missing task is the
// normal case when this runs before a test. The calling thread must have COM initialised.
void deleteTask(const wchar_t* name) {
    ComPtr<ITaskService> service;
    ComPtr<ITaskFolder> folder;
    VARIANT none;
    ::VariantInit(&none);
    BSTR root = ::SysAllocString(L"\\");
    BSTR taskName = ::SysAllocString(name);
    if (SUCCEEDED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&service))) &&
        SUCCEEDED(service->Connect(none, none, none, none)) && SUCCEEDED(service->GetFolder(root, &folder))) {
        folder->DeleteTask(taskName, 0);
    }
    ::SysFreeString(root);
    ::SysFreeString(taskName);
}

class LogonTaskTest : public testing::Test {
protected:
    // A name of the test's own, so the clean-up leaves tasks with other names alone.
    static constexpr wchar_t kName[] = L"zephyrdesk test task";
    // A run that was cut short may have left its task behind, and the first syncLogonTask could
    // then find the command unchanged and write nothing.
    void SetUp() override { deleteTask(kName); }
    void TearDown() override { deleteTask(kName); }

    // Built before SetUp and destroyed after TearDown, so COM is ready for both calls of
    // deleteTask.
    ComApartment apartment;
};

TEST_F(LogonTaskTest, SignedInUserIsNamedWithItsDomain) {
    const std::wstring user = signedInUser();
    EXPECT_NE(user.find(L'\\'), std::wstring::npos) << std::string(user.begin(), user.end());
    EXPECT_GT(user.size(), user.find(L'\\') + 1);
}

TEST_F(LogonTaskTest, RegisteredTaskKeepsItsSettingsAndFollowsTheCommand) {
    const std::wstring command = L"\"C:\\Program Files\\Zephyr & Co\\zephyrdesk.exe\"";
    ASSERT_TRUE(syncLogonTask(kName, command, signedInUser()));

    const RegisteredTask task(kName);
    ASSERT_TRUE(task.exists());
    ComPtr<ITaskSettings> settings;
    ASSERT_EQ(task.definition()->get_Settings(&settings), S_OK);
    BSTR limit = nullptr;
    ASSERT_EQ(settings->get_ExecutionTimeLimit(&limit), S_OK);
    // A duration of zero means no limit. With Task Scheduler's default limit the program would be
    // stopped after three days.
    EXPECT_EQ(taken(limit), L"PT0S");
    // Starts at the opposite of the expected value, so a getter that left it untouched could not
    // pass. The same goes for the reset before the next flag.
    VARIANT_BOOL flag = VARIANT_TRUE;
    ASSERT_EQ(settings->get_DisallowStartIfOnBatteries(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    flag = VARIANT_TRUE;
    ASSERT_EQ(settings->get_StopIfGoingOnBatteries(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);

    // Run level and command: Wine 8 neither keeps nor reports them; Windows does both.
    ComPtr<IPrincipal> principal;
    // Begins at the lower level, so the check passes only if the getter really wrote the highest
    // one.
    TASK_RUNLEVEL_TYPE runLevel = TASK_RUNLEVEL_LUA;
    if (SUCCEEDED(task.definition()->get_Principal(&principal)) && SUCCEEDED(principal->get_RunLevel(&runLevel))) {
        EXPECT_EQ(runLevel, TASK_RUNLEVEL_HIGHEST);
    }
    const std::optional<std::wstring> registered = logonTaskCommand(kName);
    if (registered) {
        EXPECT_EQ(*registered, command);
        // Where Task Scheduler reports the command, an unchanged one is not registered again.
        EXPECT_FALSE(syncLogonTask(kName, command, signedInUser()));
    }

    // The program moved: the task follows.
    const std::wstring moved = L"\"D:\\Zephyr\\zephyrdesk.exe\"";
    // Registered under the same name, so the existing task is updated and no second one is left to
    // clean up.
    EXPECT_TRUE(syncLogonTask(kName, moved, signedInUser()));
    if (registered) {
        EXPECT_EQ(logonTaskCommand(kName), moved);
    }
}

}  // namespace
