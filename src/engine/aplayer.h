#pragma once
// The playback engine's C-style interface. One instance plays one file at a time in
// a video window of its own, created as a child of the given parent (or as a top-level
// popup window without one). Several instances can live at once. Handles identify
// instances; 0 is never a valid one, and every function ignores a handle of 0 or one it
// does not know (getters then give 0, "" or no window). Texts are ANSI byte strings.
//
// State codes: 0 idle/closed, 1 opening, 2 pausing, 3 paused, 4 starting to play,
// 5 playing, 6 ended (reported as 6 and then 0, exactly once per natural end; never
// when a file is replaced or closed). A file that cannot be opened, or that fails while
// it plays, leads back to 0 without 6.
//
// The notification routine is called from the message loop of the thread that created
// the instance, once for every change, in order, and never from inside the instance's
// functions: APlayer_GetState already tells the new state when a function returns, and
// a notification may arrive after the state has moved on. The routine may call the
// instance's functions, including APlayer_Destroy; nothing is reported after
// APlayer_Destroy. Calls from other threads are carried out on the creating thread,
// which must keep handling messages. The video window belongs to the creating thread;
// each file is decoded and drawn on a thread of the engine's, and no function waits for
// it (a file that never finishes opening is given up after 20 s).
//
// Requests are carried out one at a time: while the player settles a change (opening,
// pausing, resuming), later open, play and pause requests replace one another and only
// the last is handed on once it has settled (a file asked for meanwhile waits at most
// 3 s for an open that hangs). APlayer_GetState tells the last wish at once; close and
// destroy are carried out at once.
//
// From one file to the next the window keeps showing the last frame of the one until the
// first frame of the other replaces it (also while files that cannot be played are passed
// over); the idle picture (black, or the logo) shows only while nothing plays at all:
// before the first file, after APlayer_Close, and once the notification of an end or a
// failure has been handled without a new file asked for.

#include <windows.h>

using APlayerHandle = UINT_PTR;
using APlayerNotify = void(CALLBACK*)(int previousState, int newState);

enum APlayerState : int {
    APLAYER_IDLE = 0,
    APLAYER_OPENING = 1,
    APLAYER_PAUSING = 2,
    APLAYER_PAUSED = 3,
    APLAYER_PLAY_STARTING = 4,
    APLAYER_PLAYING = 5,
    APLAYER_ENDED = 6,
};

// The second of the eight optional values is the notification routine (an APlayerNotify
// cast to INT_PTR), called on the creating thread. The others are reserved, pass 0.
APlayerHandle WINAPI APlayer_Create(HWND parent, int x, int y, int width, int height,
                                    INT_PTR reserved1, INT_PTR notify, INT_PTR reserved3,
                                    INT_PTR reserved4, INT_PTR reserved5, INT_PTR reserved6,
                                    INT_PTR reserved7, INT_PTR reserved8);
// Removes the window at once; the player lets go of its file on a thread of its own.
void WINAPI APlayer_Destroy(APlayerHandle player);
// Waits up to `timeoutMs` for the players of replaced, closed and destroyed files to
// finish shutting down (each on a thread of its own). TRUE when none is left. For the
// end of the process: a shut-down cut off midway can leave the system's media libraries
// holding locks that their unloading then waits for.
BOOL WINAPI APlayer_WaitForShutdowns(DWORD timeoutMs);
// Replaces what plays and starts the new file at once.
void WINAPI APlayer_OpenA(APlayerHandle player, const char* path);
// The file that follows the one playing when it plays to its end (null or "": none), so
// that there is no gap between them: shortly before the end (2 s) a second player opens
// it, without playing it, and at the end it plays at once; the window keeps the last
// frame of the one until the first frame of the other. The end is reported as always
// (6, then 0), and
// the instance reads as idle until that file is opened: an APlayer_OpenA of it (as the
// notification routine gives it at the end) then finds it playing and reports 1 and 5 at
// once, without starting it again. Opened by nobody within 2 s, it is let go. A next file
// that cannot be opened changes nothing: the end is then as without one. APlayer_OpenA
// and APlayer_Close forget the next file; name it after each open. Players that draw
// into the window themselves (MFPlay, on Windows 7) make no next file ready.
void WINAPI APlayer_SetNextA(APlayerHandle player, const char* path);
void WINAPI APlayer_Close(APlayerHandle player);
// Resumes; after the end of a video, plays it again from the start.
void WINAPI APlayer_Play(APlayerHandle player);
void WINAPI APlayer_Pause(APlayerHandle player);
int WINAPI APlayer_GetState(APlayerHandle player);
int WINAPI APlayer_GetDuration(APlayerHandle player);   // milliseconds
int WINAPI APlayer_GetPosition(APlayerHandle player);   // milliseconds
void WINAPI APlayer_SetPosition(APlayerHandle player, int positionMs);
int WINAPI APlayer_GetVideoWidth(APlayerHandle player);
int WINAPI APlayer_GetVideoHeight(APlayerHandle player);
// 0..100 (default 100); SetVolume plays values above 100 at full volume, negative as 0.
int WINAPI APlayer_GetVolume(APlayerHandle player);
void WINAPI APlayer_SetVolume(APlayerHandle player, int volume);
int WINAPI APlayer_IsSeeking(APlayerHandle player);
int WINAPI APlayer_GetBufferProgress(APlayerHandle player);
// The engine's version; the same text for every handle.
const char* WINAPI APlayer_GetVersion(APlayerHandle player);
// Values are kept per instance; an unset number reads as "". The returned text stays
// valid until that number is set again or the instance is destroyed.
void WINAPI APlayer_SetConfigA(APlayerHandle player, int number, const char* value);
const char* WINAPI APlayer_GetConfigA(APlayerHandle player, int number);
// `logo` is an HBITMAP (0 for none), shown scaled to fill the video window while
// nothing plays. The engine takes ownership of it in every case.
void WINAPI APlayer_SetCustomLogo(APlayerHandle player, INT_PTR logo);
HWND WINAPI APlayer_GetWindow(APlayerHandle player);
// Gives the instance a new parent, as when its parent was destroyed and made anew (the
// shell restarted): the video window is made again in `parent` at the rectangle, as
// APlayer_Create makes it (a top-level popup window without a parent), and the old one,
// if it still lives, goes. Everything else stays: the file, its player and position,
// the state (nothing is reported for the move), the video device, volume, logo and
// settings; the picture shows in the new window from the player's next frame (while
// paused, at once). Further screens' windows go with the old parent: APlayer_SetScreens
// makes them again. While a parent is gone and no new one given, the instance plays on
// unseen and APlayer_GetWindow gives 0. FALSE when no window can be made there; the
// instance is then as before the call.
BOOL WINAPI APlayer_SetParent(APlayerHandle player, HWND parent, int x, int y, int width, int height);
// The same picture on several screens at once, from one decoder and one clock: the
// instance's window moves to bounds[0], and each further rectangle gets a window of the
// engine's, a sibling of the first placed right behind it (in the parent's client
// coordinates; screen coordinates without a parent). Each window shows the picture scaled
// to fill it, cropped at the centre for its own shape. A count of 1 removes the further
// windows. Screens are numbered as given, from 0.
void WINAPI APlayer_SetScreens(APlayerHandle player, const RECT* bounds, int count);
// A screen that nobody can see is not drawn into; shown again, it gets the current picture.
void WINAPI APlayer_SetScreenShown(APlayerHandle player, int screen, BOOL shown);
// Each window's drawing path is chosen by a look at the screen after its first frames
// (and kept until the window is made again, as by APlayer_SetParent): this has the
// screen looked at again, for after a display change, a resume or an unlock.
void WINAPI APlayer_CheckScreens(APlayerHandle player);

// What the system's Media Foundation says it can play, not tied to an instance: the MIME
// types of its registered sources ("video/mp4") and the file extensions its byte-stream
// handlers are registered for (".mkv"), each ending in a NUL and the list in one more;
// an empty list where it says nothing. Asked once; the text lives as long as the process.
const wchar_t* WINAPI APlayer_GetPlayableTypes();
