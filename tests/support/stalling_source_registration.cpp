/*
 * Enters the handler's DLL in the registry as a COM in-process server and as Media Foundation's
 * handler for the extension, for as long as the object lives. Both keys are under
 * HKEY_LOCAL_MACHINE, so the process needs the right to write there.
 */
#include "support/stalling_source.h"

#include "support/stalling_source_id.h"
#include "util/unique_handle.h"

#include <windows.h>

namespace {

const std::wstring kClassKey = std::wstring(L"SOFTWARE\\Classes\\CLSID\\") + kStallingSourceHandlerIdText;
const std::wstring kHandlersKey =
    std::wstring(L"SOFTWARE\\Microsoft\\Windows Media Foundation\\ByteStreamHandlers\\") + kStallingExtension;

bool setString(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY created = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    UniqueRegKey owned(created);
    // REG_SZ data is sized in bytes with its terminating null: "Both" takes 5 × 2 = 10.
    return ::RegSetValueExW(created, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

StallingSource::StallingSource() {
    wchar_t library[MAX_PATH * 2]{};
    if (!::GetFullPathNameW(STALLING_SOURCE_DLL_W, MAX_PATH * 2, library, nullptr)) return;
    // The handler entry comes last, so it is written only once the class it names is complete.
    registered_ = setString(kClassKey + L"\\InprocServer32", nullptr, library) &&
                  setString(kClassKey + L"\\InprocServer32", L"ThreadingModel", L"Both") &&
                  setString(kHandlersKey, kStallingSourceHandlerIdText, L"a source that never opens");
}

StallingSource::~StallingSource() {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kHandlersKey.c_str());
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey.c_str());
}
