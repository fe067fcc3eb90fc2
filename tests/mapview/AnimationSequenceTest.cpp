/*
 * Follows explosion pictures from bitmap files to the screen: a sequence counts and blends its
 * frames, a factory picks path and size by kind and variant, and a repository keeps what the
 * factory made. The sequence tests write tiny red frames into a temporary folder that is also the
 * current folder, so relative base paths find them. The repository is never handed a factory; one
 * has to exist before it is asked, or it answers null.
 */
#include "foundation/KSMapViewOptions.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/media/GameAnimSequenceRepository.h"
#include "mapview/media/Win32GameAnimAlphaSequence.h"
#include "mapview/media/Win32GameAnimSequenceFactory.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/fixtures/SolidBitmapFile.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class AnimationSequenceTest : public ::testing::Test {
protected:
    // count frames of a 4 × 4 sequence, each all red and opaque.
    void WriteFrames(const std::string& base, int count) {
        // The base may name a subfolder, as "Expl/Boom" does, and that must exist before the files
        // are written.
        std::filesystem::create_directories(std::filesystem::path(folder.File(base)).parent_path());
        for (int frame = 0; frame < count; ++frame) {
            char name[16];
            // Frame 3 of "Boom" becomes Boom003.bmp for the colours and Boom003A.bmp for the
            // opacity, where white is fully opaque.
            std::snprintf(name, sizeof name, "%03d", frame);
            WriteSolidBitmapFile(folder.File(base + name + ".bmp"), 4, 4, 0xFF0000);
            WriteSolidBitmapFile(folder.File(base + name + "A.bmp"), 4, 4, 0xFFFFFF);
        }
    }

    platform::test::HeadlessSession session;
    // Keep the folder ahead of inFolder: members are built in this order and destroyed in reverse,
    // so the folder exists when it is entered and is left before it goes.
    TempDir folder;
    ScopedCurrentDirectory inFolder{folder.Path().string()};
    KSMapViewOptions options;
};

TEST_F(AnimationSequenceTest, TwelveFramePairsGiveTwelveFramesAndAMissingFirstGivesNone) {
    WriteFrames("Expl/Boom", 12);
    Win32GameAnimAlphaSequence twelve("Expl/Boom", 4, 4, 2, 2);
    EXPECT_EQ(twelve.GetFrameCount(), 12);

    // No file matches this base, so the count is 0, and drawing frame 0 must leave the green
    // background alone.
    Win32GameAnimAlphaSequence none("Expl/Nothing", 4, 4, 2, 2);
    EXPECT_EQ(none.GetFrameCount(), 0);
    MemoryCanvas canvas(8, 8, RGB(0, 90, 0));
    Win32GameAnimRefreshContext context(&canvas.dc, 0, 0, &options);
    none.Draw(0, KSPoint<int32_t>(4 << 6, 4 << 6), context);
    EXPECT_EQ(canvas.Pixel(4, 4), RGB(0, 90, 0));
}

TEST_F(AnimationSequenceTest, AFrameIsBlendedWithItsHotspotOnTheMapPointAndNothingElseMoves) {
    WriteFrames("Boom", 2);
    // The hotspot is (1, 2), different on each axis so that swapping x and y would show.
    Win32GameAnimAlphaSequence sequence("Boom", 4, 4, 1, 2);
    MemoryCanvas canvas(16, 16, RGB(0, 90, 0));
    options.SetZoomShift(2);
    // The map pixel (3, 1) is at the client's top-left.
    Win32GameAnimRefreshContext context(&canvas.dc, 3, 1, &options);
    const KSPoint<int32_t> mapPoint(10 << 2, 8 << 2);
    sequence.Draw(1, mapPoint, context);
    // Map pixel (10, 8) is client (7, 7); the frame's top-left is two up and one to the left.
    EXPECT_EQ(canvas.Pixel(6, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(9, 8), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(0, 90, 0));
    EXPECT_EQ(canvas.Pixel(10, 9), RGB(0, 90, 0));
    // Two frames are numbered 0 and 1, so 2 is one past the end.
    sequence.Draw(2, KSPoint<int32_t>(0, 0), context);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 90, 0));

    // Bounds are in map units and ignore the scroll: pixels (10 - 1, 8 - 2) = (9, 6), shifted by
    // the zoom, give (36, 24), and the far corner lies 4 pixels further on each axis.
    const KSRect<int32_t> bounds = sequence.GetBounds(mapPoint, context);
    EXPECT_EQ(bounds.GetTopLeft(), KSPoint<int32_t>(9 << 2, 6 << 2));
    EXPECT_EQ(bounds.GetBottomRight(), KSPoint<int32_t>(13 << 2, 10 << 2));
}

TEST_F(AnimationSequenceTest, TheFactoryFollowsItsTableAndFallsBackToTheSmallExplosion) {
    Win32GameAnimSequenceFactory factory;
    struct Case {
        int kind, variant;
        const char* basePath;
        int size;
    };
    // Kind 6 has one picture set for both variants. Kinds 7 and -1, and variant 2, lie outside the
    // table and get the small explosion.
    const Case cases[] = {
        {0, 0, "Graphics/Expl/Large/Size1/Lrg1", 32},    {0, 1, "Graphics/Expl/Large/Size2/Lrg2", 24},
        {4, 1, "Graphics/Expl/Pattern5/Size2/Pt52", 24}, {6, 0, "Graphics/Expl/Bridge/Bdg", 50},
        {6, 1, "Graphics/Expl/Bridge/Bdg", 50},          {7, 0, "Graphics/Expl/Small/Size1/Sml1", 32},
        {0, 2, "Graphics/Expl/Small/Size1/Sml1", 32},    {-1, 0, "Graphics/Expl/Small/Size1/Sml1", 32},
    };
    for (const Case& c : cases) {
        // No frame files are written for this test; only the path, size and hotspot chosen from
        // the table are compared.
        CPtr<GameAnimSequence> made = factory.CreateExplosion(c.kind, c.variant);
        auto* sequence = dynamic_cast<Win32GameAnimAlphaSequence*>(made.Get());
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(sequence->GetBasePath(), c.basePath) << c.kind << "," << c.variant;
        EXPECT_EQ(sequence->GetWidth(), c.size) << c.kind << "," << c.variant;
        EXPECT_EQ(sequence->GetHotspotX(), c.size / 2) << c.kind << "," << c.variant;
    }
}

// Counts the requests that reach the factory, which shows whether the repository answered from
// what it already held.
class CountingFactory : public Win32GameAnimSequenceFactory {
public:
    GameAnimSequence* CreateExplosion(int kind, int variant) override {
        ++made;
        return Win32GameAnimSequenceFactory::CreateExplosion(kind, variant);
    }
    int made = 0;
};

TEST_F(AnimationSequenceTest, TheRepositoryAsksOncePerSlotAndAnswersStrangeKindsWithTheSmallExplosion) {
    CountingFactory factory;
    GameAnimSequenceRepository repository;
    // Seven kinds with two variants each fill 14 slots, one request apiece.
    for (int kind = 0; kind < 7; ++kind)
        for (int variant = 0; variant < 2; ++variant)
            repository.GetExplosion(kind, variant);
    EXPECT_EQ(factory.made, 14);
    EXPECT_EQ(repository.GetExplosion(2, 0), repository.GetExplosion(9, 5));
    EXPECT_EQ(repository.GetExplosion(2, 0), repository.GetExplosion(-3, 0));
    // Both variants of kind 6 use the same files, yet each slot holds its own object.
    EXPECT_NE(repository.GetExplosion(6, 0), repository.GetExplosion(6, 1));
    EXPECT_EQ(factory.made, 14);
    // The repository holds the only reference and GetExplosion adds none, so callers borrow the
    // pointer.
    EXPECT_EQ(repository.GetExplosion(6, 0)->GetRefCount(), 1);
}

// Stands outside the fixture and makes no factory, so the repository has nobody to ask.
TEST(AnimationSequenceFactoryTest, WithoutAFactoryTheRepositoryAnswersNothing) {
    GameAnimSequenceRepository repository;
    EXPECT_EQ(repository.GetExplosion(0, 0), nullptr);
}

} // namespace
