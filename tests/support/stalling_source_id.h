#pragma once
// The class of the byte stream handler in stalling_source.dll.

#include <windows.h>

inline constexpr CLSID kStallingSourceHandlerId{0x6d1f5a3e, 0x2c84, 0x4f0b, {0x9a, 0x61, 0x7e, 0x3b, 0x0c, 0x5d, 0x2a, 0x19}};
inline constexpr wchar_t kStallingSourceHandlerIdText[] = L"{6D1F5A3E-2C84-4F0B-9A61-7E3B0C5D2A19}";
