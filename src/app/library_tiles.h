#pragma once
// MainWindow's tiles: one per video of the library, in record order, with the cover
// picture and a caption (the record's note, or else the video's display name).

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IconListView;
class MainWindow;

// The caption of video `position` (from 1): its record's note, or else its display name.
std::wstring libraryCaption(int position);

// Shows a change of the library's order in the tiles without making any picture anew:
// reloads the record file, then `change` removes or moves the tiles concerned (each
// keeps its picture). While pictures are still on their way, or when the file held
// other changes too, every tile is made anew instead.
void showLibraryChange(MainWindow& mainWindow, const std::function<void(IconListView&)>& change);

// Clears the tiles and the thumbnails, reloads the record file and adds one tile per
// video, captioned at once, sized for MainWindow's DPI. The pictures come afterwards, away
// from the UI thread, from the covers' small copies (library/thumbnail_cache.h; a cover
// is read only when it has none), and each tile gets its picture as it is ready; a
// missing or undecodable cover leaves that tile without one.
void refreshLibraryList(MainWindow& mainWindow);

// Puts a thumbnail (MainWindow's thumbnailSize()) into the image list as image
// `position` − 1 and onto tile `position` (from 1).
void showThumbnail(MainWindow& mainWindow, int position, HBITMAP thumbnail);

// Appends one tile whose picture is decoded from `picture` (empty: no picture).
void addLibraryItem(MainWindow& mainWindow, const std::string& caption, const std::vector<std::uint8_t>& picture);
