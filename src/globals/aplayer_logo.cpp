#include "globals/aplayer_logo.h"

#include "util/com_apartment.h"
#include "util/unique_handle.h"
#include "util/image_decode.h"

INT_PTR logoFromImageBytes(const std::uint8_t* bytes, std::size_t count) {
    if (!bytes || count == 0) return 0;
    // The imaging component is a COM object; the caller's thread may not have joined an
    // apartment yet.
    ComApartment apartment;
    UniqueBitmap bitmap = decodeImage(std::vector<std::uint8_t>(bytes, bytes + count));
    return reinterpret_cast<INT_PTR>(bitmap.release());
}
