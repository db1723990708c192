/*
 * Turns encoded picture bytes into a GDI bitmap through a chain of imaging objects: memory stream,
 * decoder, first frame, a scaler if the size changes, and a converter to 32-bit pixels. The final
 * CopyPixels pulls the pixels through that chain into a DIB section. A failing step returns an
 * empty bitmap. The calling thread must have joined a COM apartment, or the factory cannot be
 * created.
 */
#include "util/image_decode.h"

#include "util/trace.h"

#include <wincodec.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

ComPtr<IWICImagingFactory> imagingFactory() {
    ComPtr<IWICImagingFactory> factory;
    // The first factory class exists on every system from Windows 7 on.
    const HRESULT created =
        ::CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    if (FAILED(created)) traceFailure(L"creating the imaging factory", created);
    return factory;
}

}  // namespace

UniqueBitmap decodeImage(const std::vector<std::uint8_t>& bytes, int width, int height) {
    return decodeImage(bytes.data(), bytes.size(), width, height);
}

UniqueBitmap decodeImage(const void* bytes, std::size_t size, int width, int height) {
    // The stream takes its size as a DWORD, so a larger size would be cut off by the cast below.
    if (!bytes || size == 0 || size > 0xFFFFFFFFu) return {};
    ComPtr<IWICImagingFactory> factory = imagingFactory();
    if (!factory) return {};
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    HRESULT result = factory->CreateStream(&stream);
    if (SUCCEEDED(result)) {
        // The stream reads the caller's memory in place instead of copying it, so the bytes must
        // stay valid until this function returns.
        result = stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), static_cast<DWORD>(size));
    }
    if (SUCCEEDED(result)) {
        result = factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    }
    if (SUCCEEDED(result)) result = decoder->GetFrame(0, &frame);
    if (FAILED(result)) {
        traceFailure(L"decoding a picture of " + std::to_wstring(size) + L" bytes", result);
        return {};
    }

    UINT sourceWidth = 0, sourceHeight = 0;
    if (FAILED(frame->GetSize(&sourceWidth, &sourceHeight)) || sourceWidth == 0 || sourceHeight == 0) return {};
    // Each side is chosen separately, without keeping the proportions: an 800 × 600 picture asked
    // for with width 200 and height 0 becomes 200 × 600.
    const UINT targetWidth = width > 0 ? static_cast<UINT>(width) : sourceWidth;
    const UINT targetHeight = height > 0 ? static_cast<UINT>(height) : sourceHeight;

    ComPtr<IWICBitmapSource> source = frame;
    if (targetWidth != sourceWidth || targetHeight != sourceHeight) {
        ComPtr<IWICBitmapScaler> scaler;
        if (FAILED(factory->CreateBitmapScaler(&scaler)) ||
            FAILED(scaler->Initialize(frame.Get(), targetWidth, targetHeight, WICBitmapInterpolationModeFant))) {
            return {};
        }
        source = scaler;
    }
    ComPtr<IWICFormatConverter> converter;
    // The colour values come out premultiplied by alpha, the form AlphaBlend expects, in the same
    // byte order as a 32-bit DIB.
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(source.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom))) {
        return {};
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(targetWidth);
    // CopyPixels writes the top row first; a positive height would make the section bottom-up and
    // show the picture upside down.
    info.bmiHeader.biHeight = -static_cast<LONG>(targetHeight);  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    UniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap || !pixels) return {};
    // Rows of 4-byte pixels already meet the DIB's 4-byte alignment, so no padding is added: 100 ×
    // 50 pixels give a stride of 400 and 20000 bytes in all.
    const UINT stride = targetWidth * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * targetHeight, static_cast<BYTE*>(pixels)))) return {};
    return bitmap;
}
