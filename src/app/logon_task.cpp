#include "app/logon_task.h"

#include "core/logon_task_xml.h"
#include "util/com_apartment.h"
#include "util/trace.h"

#include <windows.h>
#include <oleauto.h>
#include <taskschd.h>
#include <wrl/client.h>
#include <wtsapi32.h>

#define SECURITY_WIN32
#include <security.h>

using Microsoft::WRL::ComPtr;

namespace {

// Owns a BSTR copy of a text for passing into a COM call. A temporary lives until the end of the
// full expression, so Bstr(name).get() stays valid for the whole call it is an argument of.
class Bstr {
public:
    explicit Bstr(const std::wstring& text) : text_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { ::SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

// A BSTR received from a COM call, freed with the object.
class ReceivedBstr {
public:
    ReceivedBstr() = default;
    ~ReceivedBstr() { ::SysFreeString(text_); }
    ReceivedBstr(const ReceivedBstr&) = delete;
    ReceivedBstr& operator=(const ReceivedBstr&) = delete;
    // Meant for a single call: a string already held is not freed before the callee overwrites the
    // pointer.
    BSTR* out() { return &text_; }
    std::wstring text() const { return text_ ? std::wstring(text_, ::SysStringLen(text_)) : std::wstring(); }

private:
    BSTR text_ = nullptr;
};

// The text is copied before the buffer goes back to WTSFreeMemory. A failed query gives an empty
// string, the same as a session without a user.
std::wstring sessionText(WTS_INFO_CLASS what) {
    LPWSTR text = nullptr;
    DWORD bytes = 0;
    if (!::WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, what, &text, &bytes)) return {};
    std::wstring value = text ? text : L"";
    ::WTSFreeMemory(text);
    return value;
}

// The root folder of a connected Task Scheduler; null (and a trace line) on failure.
ComPtr<ITaskFolder> rootTaskFolder() {
    ComPtr<ITaskService> service;
    HRESULT result = ::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&service));
    if (FAILED(result)) {
        traceFailure(L"creating the Task Scheduler service", result);
        return nullptr;
    }
    // Four empty variants mean the local computer and the current user's credentials.
    VARIANT none;
    ::VariantInit(&none);
    result = service->Connect(none, none, none, none);
    if (FAILED(result)) {
        traceFailure(L"connecting to Task Scheduler", result);
        return nullptr;
    }
    ComPtr<ITaskFolder> folder;
    result = service->GetFolder(Bstr(L"\\").get(), &folder);
    if (FAILED(result)) traceFailure(L"opening Task Scheduler's root folder", result);
    return folder;
}

// Follows the task to the path of its first action; the || chain stops at the first failing step,
// so each pointer is set before the next step uses it. The collection counts from 1. A first
// action that does not run a program fails at As and gives nullopt. Arguments are not part of the
// result.
std::optional<std::wstring> commandOf(ITaskFolder& folder, const std::wstring& taskName) {
    ComPtr<IRegisteredTask> task;
    ComPtr<ITaskDefinition> definition;
    ComPtr<IActionCollection> actions;
    ComPtr<IAction> action;
    ComPtr<IExecAction> exec;
    ReceivedBstr path;
    if (FAILED(folder.GetTask(Bstr(taskName).get(), &task)) || FAILED(task->get_Definition(&definition)) ||
        FAILED(definition->get_Actions(&actions)) || FAILED(actions->get_Item(1, &action)) ||
        FAILED(action.As(&exec)) || FAILED(exec->get_Path(path.out()))) {
        return std::nullopt;
    }
    return path.text();
}

// The tasks of a connected Task Scheduler's folder.
class TaskSchedulerFolder : public LogonTaskStore {
public:
    explicit TaskSchedulerFolder(ITaskFolder& folder) : folder_(folder) {}

    std::optional<std::wstring> command(const std::wstring& taskName) override { return commandOf(folder_, taskName); }

    bool registerTask(const std::wstring& taskName, const std::wstring& definitionXml) override {
        VARIANT none;
        ::VariantInit(&none);
        ComPtr<IRegisteredTask> registered;
        // The user and password stay empty because an interactive-token task runs in the user's
        // existing logon and stores no password.
        const HRESULT result = folder_.RegisterTask(Bstr(taskName).get(), Bstr(definitionXml).get(),
                                                    TASK_CREATE_OR_UPDATE, none, none, TASK_LOGON_INTERACTIVE_TOKEN,
                                                    none, &registered);
        if (FAILED(result)) traceFailure(L"registering the logon task " + taskName, result);
        return SUCCEEDED(result);
    }

private:
    // Not owned: the folder must outlive this object.
    ITaskFolder& folder_;
};

}  // namespace

// Asks the session first and falls back to the account the process runs as only when the session
// gives no name. Without a domain the user name stands alone, with no backslash before it.
std::wstring signedInUser() {
    const std::wstring user = sessionText(WTSUserName);
    if (!user.empty()) {
        const std::wstring domain = sessionText(WTSDomainName);
        return domain.empty() ? user : domain + L"\\" + user;
    }
    traceLastError(L"reading the session's user");
    wchar_t name[512];
    ULONG length = ARRAYSIZE(name);
    if (::GetUserNameExW(NameSamCompatible, name, &length)) return std::wstring(name, length);
    traceLastError(L"reading the user's name");
    return {};
}

std::optional<std::wstring> logonTaskCommand(const std::wstring& taskName) {
    // Declared before the folder, so that it is destroyed after it: the interface is released
    // while COM is still up.
    const ComApartment apartment;
    const ComPtr<ITaskFolder> folder = rootTaskFolder();
    return folder ? commandOf(*folder.Get(), taskName) : std::nullopt;
}

bool syncLogonTask(LogonTaskStore& store, const std::wstring& taskName, const std::wstring& command,
                   const std::wstring& userId) {
    // Compared before the user is checked, so a matching task needs no user name. A missing task
    // is nullopt and differs from every command. Only the command counts: a changed definition
    // with the same command does not replace an existing task.
    if (store.command(taskName) == command) return false;
    if (userId.empty()) {
        traceNote(L"no logon task: the signed-in user is unknown");
        return false;
    }
    return store.registerTask(taskName, logonTaskXml(userId, command));
}

bool syncLogonTask(const std::wstring& taskName, const std::wstring& command, const std::wstring& userId) {
    const ComApartment apartment;
    const ComPtr<ITaskFolder> folder = rootTaskFolder();
    if (!folder) return false;
    TaskSchedulerFolder store(*folder.Get());
    return syncLogonTask(store, taskName, command, userId);
}

bool removeLogonTask(const std::wstring& taskName) {
    const ComApartment apartment;
    const ComPtr<ITaskFolder> folder = rootTaskFolder();
    if (!folder) return false;
    const HRESULT result = folder->DeleteTask(Bstr(taskName).get(), 0);
    if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return true;
    if (FAILED(result)) traceFailure(L"deleting the logon task " + taskName, result);
    return SUCCEEDED(result);
}
