#pragma once
// The cover pictures of the library: numbered files "<n>.jpg" in the thumbnail folder
// Shipintupinmulu of the program directory. Paths are ANSI bytes, as the record file
// keeps them. The files hold BMP data whatever their extension says.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kThumbnailFolderName[] = "Shipintupinmulu";

// The program directory followed by "\Shipintupinmulu".
std::string thumbnailFolder();

// The path for a new cover in `folder`: "<n>.jpg" where n is the number of "*.jpg" files
// there, or the next number above it whose name is still free. A folder that only the
// program writes to gets 0, 1, 2 …; a gap left by a removed file never leads to an
// existing cover being overwritten.
std::string newCoverPath(const std::string& folder);

// Writes `picture` under `coverPath`, which no one reads until the write is complete: the
// bytes go to a temporary name first and are then moved into place.
bool storeCoverPicture(const std::string& coverPath, const std::vector<std::uint8_t>& picture);
