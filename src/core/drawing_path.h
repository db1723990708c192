#pragma once
// The ways a video window's picture can reach the screen, from the most composed to the
// plainest: a composition swap chain on a DirectComposition target, a swap chain of the
// window (flip model, or the copying blt model), or a copy in memory drawn with GDI
// through the window's DC or through its top-level window's DC clipped to it.

enum class DrawingPath { Composition, FlipDiscard, FlipSequential, BltDiscard, WindowDcCopy, TopLevelDcCopy };

const wchar_t* drawingPathName(DrawingPath);  // e.g. L"DirectComposition", L"flip-model swap chain (discard)", …
