/*
 * Reads and writes the autostart value in the machine-wide registry, and finds or deletes the
 * logon task through Task Scheduler's COM interface. Both task functions open a COM apartment
 * before fetching the root folder; a failed fetch looks like no task.
 */
#include "e2e/autostart_probe.h"

#include "app/autostart.h"
#include "util/com_apartment.h"

#include <windows.h>
#include <taskschd.h>
#include <wrl/client.h>

namespace {

// Task Scheduler's root folder, for the program's logon task.
Microsoft::WRL::ComPtr<ITaskFolder> rootTaskFolder() {
    Microsoft::WRL::ComPtr<ITaskService> service;
    Microsoft::WRL::ComPtr<ITaskFolder> folder;
    VARIANT none;
    ::VariantInit(&none);
    BSTR root = ::SysAllocString(L"\\");
    if (SUCCEEDED(::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&service))) &&
        SUCCEEDED(service->Connect(none, none, none, none))) {
        service->GetFolder(root, &folder);
    }
    ::SysFreeString(root);
    return folder;
}

}  // namespace

std::optional<std::wstring> autostartValue() {
    // Room for 2047 characters and the null; a longer value fails the read and gives nullopt, as a
    // missing one does.
    wchar_t data[2048]{};
    DWORD size = sizeof(data);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValueName, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

// The size is in bytes and counts the terminating null: "ab" takes (2 + 1) * 2 = 6.
void setAutostartValue(const std::wstring& data) {
    ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValueName, REG_SZ, data.c_str(),
                      static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

bool logonTaskRegistered() {
    // Declared first, so destroyed last: task and folder are released before it.
    const ComApartment apartment;
    Microsoft::WRL::ComPtr<IRegisteredTask> task;
    BSTR name = ::SysAllocString(kAutostartValueName);
    const auto folder = rootTaskFolder();
    const bool found = folder && SUCCEEDED(folder->GetTask(name, &task));
    ::SysFreeString(name);
    return found;
}

void deleteLogonTask() {
    const ComApartment apartment;
    BSTR name = ::SysAllocString(kAutostartValueName);
    if (const auto folder = rootTaskFolder()) folder->DeleteTask(name, 0);
    ::SysFreeString(name);
}
