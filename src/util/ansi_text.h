#pragma once
// The program's texts are bytes in the system's ANSI code page (the file formats
// need that); what the user sees goes through the wide API.

#include "core/ansi_codec.h"

#include <optional>
#include <string>
#include <string_view>

// The system's ANSI code page (CP_ACP).
const AnsiCodec& systemAnsiCodec();

std::wstring widenAnsi(std::string_view bytes);
std::string narrowToAnsi(std::wstring_view text);
// The ANSI bytes that stand for exactly `text`, or nothing when some character has no
// place in the code page (it would come out as "?" or a look-alike).
std::optional<std::string> narrowToAnsiExactly(std::wstring_view text);

std::wstring widenUtf8(std::string_view utf8);
