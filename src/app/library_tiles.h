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
// keeps its picture). When the file held other changes too, every tile is made anew
// instead.
void showLibraryChange(MainWindow& mainWindow, const std::function<void(IconListView&)>& change);

// Clears the tiles and the thumbnails, reloads the record file and adds one tile per
// video, captioned at once, sized for MainWindow's DPI. The pictures come afterwards, away
// from the UI thread, from the covers' small copies (library/thumbnail_cache.h; a cover
// is read only when it has none), for the tiles in view and a few screens around them
// (ui/icon_list_view.h), each as it is ready; a missing or undecodable cover leaves that
// tile without one.
void refreshLibraryList(MainWindow& mainWindow);

// Appends one tile whose picture is decoded from `picture` (empty: no picture).
void addLibraryItem(MainWindow& mainWindow, const std::string& caption, const std::vector<std::uint8_t>& picture);
