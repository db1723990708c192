#pragma once
// Driving the real program's library tiles as a user does: the mouse on a tile (a right
// click, a drag), its menu by the keyboard, its caption read back, files dropped on the
// window. The tiles live in another process: what needs a pointer goes through memory
// taken in that process.

#include <windows.h>

#include <string>
#include <vector>

// A tile's rectangle on the screen (position from 1).
RECT tileScreenRect(HANDLE process, HWND list, int position);
// A tile's caption as the list shows it.
std::wstring tileCaption(HANDLE process, HWND list, int position);

// The mouse: to a point of the screen, a button pressed or let go there.
void moveMouseTo(POINT at);
void mouseButton(bool right, bool down);

// The tile menu's items, counted from the top by the arrow keys.
constexpr int kRenameItem = 2, kRemoveItem = 3;

// Right-clicks the tile and chooses the `item`-th item (from 1) of the menu that opens,
// with the arrow keys and Enter. False when no menu opened.
bool chooseTileMenuItem(HANDLE process, HWND list, int position, int item);
// Drags tile `from` with the left button and lets it go at `to`, in small steps.
void dragTile(HANDLE process, HWND list, int from, POINT to);

// Drops files on the window as Explorer does: a WM_DROPFILES whose data lies in the
// window's process.
bool dropFiles(HANDLE process, HWND window, const std::vector<std::wstring>& paths);
