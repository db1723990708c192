/*
 * Looks up DCompositionCreateDevice in dcomp.dll at run time: the load is tried once and its
 * outcome kept, while the export is looked up on each call.
 */
#include "engine/outputs/direct_composition.h"

#include "util/system_library.h"

DCompositionCreateDeviceFn directCompositionDeviceMaker(HRESULT& result) {
    static const HMODULE dcomp = loadSystemLibrary(L"dcomp.dll");
    // Saved straight after the load, because later calls could no longer get it from GetLastError.
    static const DWORD loadError = dcomp ? ERROR_SUCCESS : ::GetLastError();
    if (!dcomp) {
        result = HRESULT_FROM_WIN32(loadError != ERROR_SUCCESS ? loadError : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const auto make = reinterpret_cast<DCompositionCreateDeviceFn>(
        reinterpret_cast<void*>(::GetProcAddress(dcomp, "DCompositionCreateDevice")));
    result = make ? S_OK : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    return make;
}
