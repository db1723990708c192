/*
 * Starts opening a file on the caller's thread and finishes on whichever Media Foundation thread
 * calls Invoke. beginSourceResolution gives the resolver a reference-counted callback carrying the
 * window, message and request number, then drops its own hold on it. Invoke collects the result
 * and posts it as a bare pointer, so one reference travels with the message. A failure to start is
 * returned and posts nothing; a failure while opening is posted as 0.
 */
#include "engine/media_source_resolution.h"

#include "util/trace.h"

#include "engine/media_foundation.h"

#include <mfapi.h>
#include <wrl/client.h>

#include <new>

using Microsoft::WRL::ComPtr;

namespace {

class SourceResolution final : public IMFAsyncCallback {
public:
    SourceResolution(ComPtr<IMFSourceResolver> resolver, HWND window, UINT message, UINT_PTR requestId)
        : resolver_(std::move(resolver)), window_(window), message_(message), requestId_(requestId) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IMFAsyncCallback)) {
            *object = static_cast<IMFAsyncCallback*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object may already be deleted when it is
        // returned.
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    // E_NOTIMPL makes Media Foundation use its default flags and work queue for Invoke.
    HRESULT STDMETHODCALLTYPE GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE Invoke(IMFAsyncResult* result) override {
        MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
        ComPtr<IUnknown> object;
        ComPtr<IMFMediaSource> source;
        const HRESULT resolved = resolver_->EndCreateObjectFromURL(result, &type, &object);
        if (FAILED(resolved)) traceFailure(L"opening the media source", resolved);
        if (SUCCEEDED(resolved) && object) object.As(&source);
        // Detach keeps the ComPtr from releasing the source on return: the message now carries
        // that reference. After a failed open, or when the object is no media source, this is
        // null.
        IMFMediaSource* handedOver = source.Detach();
        if (!::PostMessageW(window_, message_, requestId_, reinterpret_cast<LPARAM>(handedOver))) {
            discardResolvedSource(handedOver);
        }
        return S_OK;
    }

private:
    ~SourceResolution() = default;

    LONG references_ = 1;
    ComPtr<IMFSourceResolver> resolver_;
    HWND window_;
    UINT message_;
    UINT_PTR requestId_;
};

}  // namespace

HRESULT beginSourceResolution(const std::wstring& path, HWND window, UINT message, UINT_PTR requestId) {
    ComPtr<IMFSourceResolver> resolver;
    HRESULT result = createSourceResolver(&resolver);
    if (FAILED(result)) return result;
    ComPtr<SourceResolution> callback;
    // Attach takes over the count of 1 the object starts with; assigning the pointer would raise
    // it to 2 and the object would never be deleted.
    callback.Attach(new (std::nothrow) SourceResolution(resolver, window, message, requestId));
    if (!callback) return E_OUTOFMEMORY;
    // A file whose name does not say it is a video is still tried by its content.
    return resolver->BeginCreateObjectFromURL(
        path.c_str(), MF_RESOLUTION_MEDIASOURCE | MF_RESOLUTION_CONTENT_DOES_NOT_HAVE_TO_MATCH_EXTENSION_OR_MIME_TYPE,
        nullptr, nullptr, callback.Get(), nullptr);
}

void discardResolvedSource(IMFMediaSource* source) {
    if (!source) return;
    source->Shutdown();
    source->Release();
}
