#include "library/cover_files.h"

#include "library/find_files.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/program_dir.h"

#include <windows.h>

#include <string_view>

std::string thumbnailFolder() { return programDirectory() + "\\" + kThumbnailFolderName; }

std::string newCoverPath(const std::string& folder) {
    std::vector<std::string> names;
    // Counted the way the covers were always numbered, so that a folder only the program
    // writes to keeps the sequence 0, 1, 2 …
    for (long long number = findFiles(folder, "*.jpg", names);; ++number) {
        const std::string path = folder + "\\" + std::to_string(number) + ".jpg";
        if (::GetFileAttributesW(widenAnsi(path).c_str()) == INVALID_FILE_ATTRIBUTES) return path;
    }
}

bool storeCoverPicture(const std::string& coverPath, const std::vector<std::uint8_t>& picture) {
    return replaceFileAtomically(widenAnsi(coverPath),
                                 std::string_view(reinterpret_cast<const char*>(picture.data()), picture.size()));
}
