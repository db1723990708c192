// A media source that never finishes opening, as a file on a share that stopped
// answering does: a byte stream handler for files named *.stall that takes every request
// to open one and never answers it. Loaded by Media Foundation in the process under
// test, once registered (see stalling_source.h).

#include "support/stalling_source_id.h"
#include "util/com_object.h"

#include <windows.h>
#include <mfidl.h>
#include <mferror.h>

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

// mingw-w64's headers do not declare it; in the Windows SDK's order.
MIDL_INTERFACE("BB420AA4-765B-4a1f-91FE-D6A8A143924C")
IMFByteStreamHandler : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE BeginCreateObject(IMFByteStream* stream, LPCWSTR url, DWORD flags,
                                                        IPropertyStore* properties, IUnknown** cancelCookie,
                                                        IMFAsyncCallback* callback, IUnknown* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE EndCreateObject(IMFAsyncResult* result, MF_OBJECT_TYPE* type,
                                                      IUnknown** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE CancelObjectCreation(IUnknown* cancelCookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaxNumberOfBytesRequiredForResolution(QWORD* bytes) = 0;
};
__CRT_UUID_DECL(IMFByteStreamHandler, 0xbb420aa4, 0x765b, 0x4a1f, 0x91, 0xfe, 0xd6, 0xa8, 0xa1, 0x43, 0x92, 0x4c)

namespace {

// Requests are kept, never answered and never released: an answer that never comes.
std::mutex g_pendingLock;
std::vector<IMFAsyncCallback*>* g_pending = new std::vector<IMFAsyncCallback*>();

class StallingHandler final : public ComObject<IMFByteStreamHandler> {
public:

    HRESULT STDMETHODCALLTYPE BeginCreateObject(IMFByteStream*, LPCWSTR, DWORD, IPropertyStore*,
                                                IUnknown** cancelCookie, IMFAsyncCallback* callback,
                                                IUnknown*) override {
        if (cancelCookie) *cancelCookie = nullptr;
        if (!callback) return E_POINTER;
        callback->AddRef();
        std::lock_guard<std::mutex> guard(g_pendingLock);
        g_pending->push_back(callback);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EndCreateObject(IMFAsyncResult*, MF_OBJECT_TYPE* type, IUnknown** object) override {
        if (type) *type = MF_OBJECT_INVALID;
        if (object) *object = nullptr;
        return MF_E_UNEXPECTED;
    }
    HRESULT STDMETHODCALLTYPE CancelObjectCreation(IUnknown*) override { return S_OK; }  // still no answer
    HRESULT STDMETHODCALLTYPE GetMaxNumberOfBytesRequiredForResolution(QWORD* bytes) override {
        if (!bytes) return E_POINTER;
        *bytes = 0;
        return S_OK;
    }

};

class HandlerFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* handler = new (std::nothrow) StallingHandler();
        if (!handler) return E_OUTOFMEMORY;
        const HRESULT result = handler->QueryInterface(iid, object);
        handler->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

HandlerFactory g_factory;

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID id, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id != kStallingSourceHandlerId) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, object);
}

// Never unloaded: the requests it keeps point into it.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }
