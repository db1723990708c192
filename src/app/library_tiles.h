#pragma once
// MainWindow's tiles: one per video of the library, in record order, with the cover
// picture and a caption (the record's note, or else the video's display name).

#include <cstdint>
#include <string>
#include <vector>

class MainWindow;

// Clears the tiles and the thumbnails, reloads the record file and adds one tile per
// video. A missing or undecodable cover leaves that tile without a picture.
void refreshLibraryList(MainWindow& mainWindow);

// Appends one tile whose picture is decoded from `picture` (empty: no picture).
void addLibraryItem(MainWindow& mainWindow, const std::string& caption, const std::vector<std::uint8_t>& picture);
