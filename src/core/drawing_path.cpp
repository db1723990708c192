/*
 * Names each drawing path for people to read and separates the two copies through a DC from the
 * paths that present through Direct3D.
 */
#include "core/drawing_path.h"

const wchar_t* drawingPathName(DrawingPath path) {
    switch (path) {
    case DrawingPath::Composition:
        return L"DirectComposition";
    case DrawingPath::FlipDiscard:
        return L"flip-model swap chain (discard)";
    case DrawingPath::FlipSequential:
        return L"flip-model swap chain (sequential)";
    case DrawingPath::BltDiscard:
        return L"blt-model swap chain (discard)";
    case DrawingPath::WindowDcCopy:
        return L"copy in memory through the window's DC";
    case DrawingPath::TopLevelDcCopy:
        return L"copy in memory through the top-level window's DC";
    }
    return L"unknown drawing path";
}

// Tests by exclusion, so a path added to the enumeration counts as Direct3D unless it is named
// here.
bool drawsThroughDirect3D(DrawingPath path) {
    return path != DrawingPath::WindowDcCopy && path != DrawingPath::TopLevelDcCopy;
}
