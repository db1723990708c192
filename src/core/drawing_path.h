#pragma once
// The ways a video window's frames can be drawn, from the one the newest Windows composes
// best to the one that reaches the screen where nothing else does.

enum class DrawingPath { Composition, FlipDiscard, FlipSequential, BltDiscard, WindowDcCopy, TopLevelDcCopy };
const wchar_t* drawingPathName(DrawingPath);   // e.g. L"DirectComposition", L"flip-model swap chain (discard)", …

// Whether the path presents through Direct3D (else it draws a copy in memory with GDI).
bool drawsThroughDirect3D(DrawingPath path);
