/*
 * Maps a Windows version to a drawing path; the composition variant turns every answer but
 * FlipDiscard into FlipSequential, so 6.1 gives BltDiscard for a window but FlipSequential for
 * composition.
 */
#include "core/swap_chain_model.h"

DrawingPath swapChainPathFor(unsigned majorVersion, unsigned minorVersion) {
    if (majorVersion >= 10) return DrawingPath::FlipDiscard;
    if (majorVersion == 6 && minorVersion >= 2) return DrawingPath::FlipSequential;
    return DrawingPath::BltDiscard;
}

DrawingPath compositionSwapEffectFor(unsigned majorVersion, unsigned minorVersion) {
    return swapChainPathFor(majorVersion, minorVersion) == DrawingPath::FlipDiscard ? DrawingPath::FlipDiscard
                                                                                    : DrawingPath::FlipSequential;
}
