#pragma once
// MainWindow's tiles: one per video of the library, in record order, with the cover
// picture and a caption (the record's note, or else the video's display name).

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class MainWindow;

// Clears the tiles and the thumbnails, reloads the record file and adds one tile per
// video, captioned at once, sized for MainWindow's DPI. The covers are decoded afterwards, away from the UI thread,
// and each tile gets its picture as it is ready; a missing or undecodable cover leaves
// that tile without one.
void refreshLibraryList(MainWindow& mainWindow);

// Puts a thumbnail (MainWindow's thumbnailSize()) into the image list as image
// `position` − 1 and onto tile `position` (from 1).
void showThumbnail(MainWindow& mainWindow, int position, HBITMAP thumbnail);

// Appends one tile whose picture is decoded from `picture` (empty: no picture).
void addLibraryItem(MainWindow& mainWindow, const std::string& caption, const std::vector<std::uint8_t>& picture);
