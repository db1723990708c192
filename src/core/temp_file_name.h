#pragma once
// The names of the temporary files that whole-file writes make beside the file they
// replace: "<file name>.<process id>-<counter>-<attempt>.tmp". A crash can leave one
// behind; the parser tells such a leftover from any other file.

#include <optional>
#include <string>
#include <string_view>

std::wstring tempFileName(std::wstring_view target, unsigned long processId, unsigned counter, unsigned attempt);

struct TempFileName {
    std::wstring target;  // the name of the file it was to replace
    unsigned long processId = 0;
};

// What a name made by tempFileName stands for, or nothing for any other name.
std::optional<TempFileName> parseTempFileName(std::wstring_view name);
