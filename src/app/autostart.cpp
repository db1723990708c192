/*
 * Keeps a registry Run value and a logon task in step with a stored switch. Both get the same
 * quoted command, built from the running executable's path, so an update after the program has
 * moved rewrites the Run value. Registry failures are traced and do not stop the logon task step
 * that follows.
 */
#include "app/autostart.h"

#include "app/logon_task.h"
#include "playback/switch_setting.h"
#include "util/unique_handle.h"
#include "util/program_dir.h"
#include "util/trace.h"

#include <optional>

namespace {

std::optional<std::wstring> readStringValue(HKEY key, const wchar_t* valueName) {
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // Sizes are in bytes, and the data may lack a terminator, hence the spare character: "ab"
    // stored with its null is 6 bytes, giving 4 characters.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Cuts at the first null, since a stored terminator left in the text would make the comparison
    // with the command fail.
    text.resize(wcsnlen(text.c_str(), size / sizeof(wchar_t)));
    return text;
}

}  // namespace

std::wstring autostartCommand(const std::wstring& executablePath) { return L"\"" + executablePath + L"\""; }

bool syncAutostartValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, const std::wstring& command) {
    HKEY opened = nullptr;
    const LSTATUS keyOpened = ::RegCreateKeyExW(root, keyPath, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                                                nullptr, &opened, nullptr);
    if (keyOpened != ERROR_SUCCESS) {
        traceWin32Failure(std::wstring(L"opening the autostart key ") + keyPath, static_cast<DWORD>(keyOpened));
        return false;
    }
    UniqueRegKey key(opened);
    // An empty optional equals no string, so a missing, unreadable or non-string value is written
    // anew.
    if (readStringValue(key.get(), valueName) == command) return false;
    const LSTATUS written =
        ::RegSetValueExW(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                         static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    if (written != ERROR_SUCCESS) {
        traceWin32Failure(std::wstring(L"writing the autostart value ") + valueName, static_cast<DWORD>(written));
    }
    return written == ERROR_SUCCESS;
}

void updateAutostartEntry() {
    const std::wstring command = autostartCommand(executablePathW());
    syncAutostartValue(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValueName, command);
    syncLogonTask(kAutostartValueName, command, signedInUser());
}

void removeAutostartEntry() {
    const LSTATUS removed = ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValueName);
    // A value already absent is the wanted result, so it is not traced.
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) {
        traceWin32Failure(std::wstring(L"removing the autostart value ") + kAutostartValueName,
                          static_cast<DWORD>(removed));
    }
    removeLogonTask(kAutostartValueName);
}

bool autostartChosen() { return storedSwitch(kAutostartSetting); }

void chooseAutostart(bool on) {
    // Saved first, so the choice is kept even when changing the entries fails.
    saveSwitch(kAutostartSetting, on);
    if (on) updateAutostartEntry();
    else removeAutostartEntry();
}
