/*
 * Looks up the picture files and frame size for a kind and variant and wraps them in a new
 * sequence, which reads its files later.
 */
#include "mapview/media/Win32GameAnimSequenceFactory.h"

#include "mapview/media/Win32GameAnimAlphaSequence.h"

namespace {

// The base path is the start of a file name, to which the sequence adds the frame number and
// ending. Frames are square, so one size serves as width and height.
struct SequenceFiles {
    const char* basePath;
    int size;
};

// By kind, then variant: the explosions and patterns at 32 and 24 pixels, the bridge at 50 both times.
constexpr SequenceFiles kSequenceFiles[7][2] = {
    {{"Graphics/Expl/Large/Size1/Lrg1", 32}, {"Graphics/Expl/Large/Size2/Lrg2", 24}},
    {{"Graphics/Expl/Medium/Size1/Med1", 32}, {"Graphics/Expl/Medium/Size2/Med2", 24}},
    {{"Graphics/Expl/Small/Size1/Sml1", 32}, {"Graphics/Expl/Small/Size2/Sml2", 24}},
    {{"Graphics/Expl/Pattern3/Size1/Pt31", 32}, {"Graphics/Expl/Pattern3/Size2/Pt32", 24}},
    {{"Graphics/Expl/Pattern5/Size1/Pt51", 32}, {"Graphics/Expl/Pattern5/Size2/Pt52", 24}},
    {{"Graphics/Expl/Pattern7/Size1/Pt71", 32}, {"Graphics/Expl/Pattern7/Size2/Pt72", 24}},
    {{"Graphics/Expl/Bridge/Bdg", 50}, {"Graphics/Expl/Bridge/Bdg", 50}},
};

} // namespace

GameAnimSequence* Win32GameAnimSequenceFactory::CreateExplosion(int kind, int variant) {
    const bool known = kind >= 0 && kind < 7 && variant >= 0 && variant < 2;
    const SequenceFiles& files = known ? kSequenceFiles[kind][variant] : kSequenceFiles[2][0];
    // Half the size puts the hotspot at the middle of the frame: 16 for 32 pixels, 12 for 24, 25
    // for 50.
    return new Win32GameAnimAlphaSequence(files.basePath, files.size, files.size, files.size / 2,
                                          files.size / 2);
}
