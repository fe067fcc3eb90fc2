#include "foundation/KSAnimation.h"
#include "foundation/KSMapViewOptions.h"
#include "foundation/Win32AnimationFactory.h"
#include "mapview/GameAnimBombardment.h"
#include "mapview/GameAnimExplosion.h"
#include "mapview/GameAnimFiring.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32AnimationObjects.h"
#include "mapview/media/GameAnimSequenceFactory.h"
#include "mapview/media/GameAnimSequenceRepository.h"
#include "platform/testing/FakeClock.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/OffsetContext.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct DrawnFrame {
    int sequenceKind;
    int variant;
    int frame;
    KSPoint<int32_t> point;
    bool operator==(const DrawnFrame&) const = default;
};

std::vector<DrawnFrame> g_drawn;

// A sequence of a chosen number of frames that notes each frame drawn.
class NotingSequence : public GameAnimSequence {
public:
    NotingSequence(int kind, int variant, int frames) : m_kind(kind), m_variant(variant), m_frames(frames) {}

    void Draw(int frame, const KSPoint<int32_t>& point, GameAnimRefreshContext&) override {
        if (frame >= 0 && frame < m_frames)
            g_drawn.push_back({m_kind, m_variant, frame, point});
    }
    int GetFrameCount() override { return m_frames; }
    KSRect<int32_t> GetBounds(const KSPoint<int32_t>& point, GameAnimRefreshContext&) override {
        return {point, point};
    }

private:
    int m_kind;
    int m_variant;
    int m_frames;
};

// Every sequence kind has the frames the test gives it, 10 unless told.
class NotingFactory : public GameAnimSequenceFactory {
public:
    GameAnimSequence* CreateExplosion(int kind, int variant) override {
        const auto found = frames.find(kind);
        return new NotingSequence(kind, variant, found == frames.end() ? 10 : found->second);
    }
    std::map<int, int> frames;
};

class RecordingAnimation : public KSAnimation {
public:
    void PlaySound(int32_t kind, int32_t intensity) override { played.emplace_back(kind, intensity); }
    std::vector<std::pair<int32_t, int32_t>> played;
};

// A context that keeps the ends of each line drawn.
class LineContext : public OffsetContext {
public:
    using OffsetContext::OffsetContext;
    void DrawLine(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, KSColor colour,
                  int width) override {
        lines.push_back({from, to});
        lastColour = colour;
        lastWidth = width;
    }
    std::vector<std::pair<KSPoint<int32_t>, KSPoint<int32_t>>> lines;
    KSColor lastColour;
    int lastWidth = 0;
};

class BattleEffectsTest : public ::testing::Test {
protected:
    BattleEffectsTest() {
        GameAnimManager::DestroyInstance();
        GameAnimSequenceRepository::Instance().Clear();
        g_drawn.clear();
    }
    ~BattleEffectsTest() override {
        GameAnimManager::DestroyInstance();
        GameAnimSequenceRepository::Instance().Clear();
    }

    // The explosions the manager holds, in the order added.
    static std::vector<GameAnimExplosion*> Explosions() {
        std::vector<GameAnimExplosion*> found;
        for (const auto& [layer, object] : GameAnimManager::Instance().GetObjects())
            if (auto* explosion = dynamic_cast<GameAnimExplosion*>(object.get()); explosion && layer == 0)
                found.push_back(explosion);
        return found;
    }

    NotingFactory m_factory;
    KSMapViewOptions m_options;
};

TEST_F(BattleEffectsTest, EachKindAndSizePicksItsSequence) {
    const int expected[12][3] = {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {3, 4, 5}, {2, 2, 2},
                                 {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {2, 2, 2}, {6, 6, 6}, {0, 0, 0}};
    for (int kind = 0; kind < 12; ++kind)
        for (int size = 0; size < 3; ++size)
            EXPECT_EQ(GameAnimExplosion::SequenceKindOf(kind, size), expected[kind][size])
                << kind << "," << size;
    EXPECT_EQ(GameAnimExplosion::SequenceKindOf(12, 0), 2);
    EXPECT_EQ(GameAnimExplosion::SequenceKindOf(7, 3), 2);
}

// An explosion of n frames shows frames 0 .. n-1 on n sub-steps and ends on the next; before its
// first step it draws nothing. The near zooms draw the large pictures, 5 and 6 the small.
TEST_F(BattleEffectsTest, AnExplosionShowsEachFrameOnceInTheVariantOfTheZoom) {
    m_factory.frames[3] = 3;
    GameAnimExplosion explosion(4, 0, {640, 320});
    OffsetContext context(&m_options);
    explosion.Refresh(context);
    EXPECT_TRUE(g_drawn.empty());

    const int16_t zooms[] = {4, 5, 6};
    for (int step = 0; step < 3; ++step) {
        explosion.Step();
        EXPECT_FALSE(explosion.IsDead());
        m_options.SetZoomShift(zooms[step]);
        explosion.Refresh(context);
    }
    const std::vector<DrawnFrame> expected = {
        {3, 0, 0, {640, 320}}, {3, 1, 1, {640, 320}}, {3, 1, 2, {640, 320}}};
    EXPECT_EQ(g_drawn, expected);
    explosion.Step();
    EXPECT_TRUE(explosion.IsDead());
}

TEST_F(BattleEffectsTest, AOneFrameExplosionIsDrawnOnceAndAFramelessOneNever) {
    m_factory.frames[1] = 1;
    m_factory.frames[0] = 0;
    OffsetContext context(&m_options);
    GameAnimExplosion single(6, 2, {10, 10});
    single.Step();
    single.Refresh(context);
    single.Step();
    EXPECT_TRUE(single.IsDead());
    EXPECT_EQ(g_drawn.size(), 1u);

    GameAnimExplosion frameless(7, 0, {10, 10});
    frameless.Step();
    frameless.Refresh(context);
    EXPECT_TRUE(frameless.IsDead());
    EXPECT_EQ(g_drawn.size(), 1u);
}

// The sound of the explosion's kind and size plays at its first step only. The service is made
// once per process, so the recording one must be the first.
TEST_F(BattleEffectsTest, TheExplosionSoundPlaysOnTheFirstStep) {
    SetAnimationFactory(std::make_unique<Win32AnimationFactoryImp<RecordingAnimation>>());
    auto* service = dynamic_cast<RecordingAnimation*>(&KSAnimation::Instance());
    if (!service)
        GTEST_SKIP() << "the animation service was made before this test";
    GameAnimExplosion explosion(10, 2, {0, 0});
    explosion.Step();
    explosion.Step();
    const std::vector<std::pair<int32_t, int32_t>> expected = {{10, 2}};
    EXPECT_EQ(service->played, expected);
}

// A size-1 bombardment of 10 frames adds an explosion at its first sub-step and when 5 and 0
// remain, at the centre scattered by rand (y drawn first) within 75 map units, and ends with the last.
TEST_F(BattleEffectsTest, ABombardmentScattersItsExplosionsAtItsIntervals) {
    GameAnimBombardment* bombardment = new GameAnimBombardment({5000, 7000}, 1, 0);
    EXPECT_EQ(bombardment->GetRemaining(), 10);
    EXPECT_EQ(bombardment->GetInterval(), 5);
    GameAnimManager::AddObject(bombardment, 512);

    std::srand(1944);
    std::vector<KSPoint<int32_t>> expected;
    for (int i = 0; i < 3; ++i) {
        const int32_t dy = std::rand() % 150 - 75;
        const int32_t dx = std::rand() % 150 - 75;
        expected.emplace_back(5000 + dx, 7000 + dy);
    }
    std::srand(1944);
    std::vector<int> addedAt;
    for (int step = 1; step <= 11; ++step) {
        const size_t before = Explosions().size();
        bombardment->Step();
        if (Explosions().size() > before)
            addedAt.push_back(step);
        EXPECT_EQ(bombardment->IsDead(), step == 11) << step;
    }
    EXPECT_EQ(addedAt, (std::vector<int>{1, 6, 11}));
    std::vector<KSPoint<int32_t>> positions;
    for (GameAnimExplosion* explosion : Explosions())
        positions.push_back(explosion->GetPosition());
    EXPECT_EQ(positions, expected);
}

TEST_F(BattleEffectsTest, TheIntervalFollowsTheSpreadExceptForThePattern) {
    m_factory.frames = {{2, 10}, {4, 9}, {5, 3}};
    struct Case {
        int size, kind, remaining, interval;
    };
    const Case cases[] = {{0, 0, 10, 10}, {1, 0, 10, 5}, {2, 0, 10, 2}, {1, 4, 9, 9}, {2, 4, 3, 3}};
    for (const Case& c : cases) {
        GameAnimBombardment bombardment({0, 0}, c.size, c.kind);
        EXPECT_EQ(bombardment.GetRemaining(), c.remaining) << c.size << "," << c.kind;
        EXPECT_EQ(bombardment.GetInterval(), c.interval) << c.size << "," << c.kind;
    }
    m_factory.frames[2] = 3;
    GameAnimSequenceRepository::Instance().Clear();
    GameAnimBombardment shortOne({0, 0}, 2, 0);
    EXPECT_EQ(shortOne.GetInterval(), 1);
}

class FiringLineTest : public BattleEffectsTest {
protected:
    ScenarioFixture m_fixture;
    ScenRealForce* m_force = m_fixture.AddForce(nullptr, 100);
};

// From (0, 0) to (1000, 2000): a point at the firer, then 0.4 of the line running along it and
// shrinking into the target, gone after 8 sub-steps.
TEST_F(FiringLineTest, TheTracerRunsFromTheFirerIntoTheTarget) {
    m_force->SetLocation({0, 0});
    auto* icon = new PlainForceIcon(*m_force);
    GameAnimFiring firing(icon, {1000, 2000}, 1, 2);
    EXPECT_EQ(firing.GetWidth(), 3);
    EXPECT_EQ(firing.GetColour(), KSColor(255, 0, 0));
    using Ends = std::pair<KSPoint<int32_t>, KSPoint<int32_t>>;
    const Ends expected[] = {
        {{0, 0}, {0, 0}},
        {{0, 0}, {200, 400}},
        {{0, 0}, {400, 800}},
        {{200, 400}, {600, 1200}},
        {{400, 800}, {800, 1600}},
        {{600, 1200}, {1000, 2000}},
        {{800, 1600}, {1000, 2000}},
        {{1000, 2000}, {1000, 2000}},
    };
    LineContext context(&m_options);
    for (int step = 0; step < 8; ++step) {
        firing.Refresh(context);
        EXPECT_FALSE(firing.IsDead()) << step;
        firing.Step();
    }
    ASSERT_EQ(context.lines.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(context.lines[i].first.GetX(), expected[i].first.GetX(), 1) << i;
        EXPECT_NEAR(context.lines[i].first.GetY(), expected[i].first.GetY(), 1) << i;
        EXPECT_NEAR(context.lines[i].second.GetX(), expected[i].second.GetX(), 1) << i;
        EXPECT_NEAR(context.lines[i].second.GetY(), expected[i].second.GetY(), 1) << i;
    }
    EXPECT_EQ(context.lines[0].first, context.lines[0].second);
    EXPECT_EQ(context.lines[7].first, context.lines[7].second);
    EXPECT_TRUE(firing.IsDead());
    delete icon;
}

TEST_F(FiringLineTest, WidthAndColourFollowTheKinds) {
    struct Case {
        int widthKind, kind, width;
        KSColor colour;
    };
    const Case cases[] = {{0, 0, 2, KSColor(238, 206, 23)},  {2, 9, 4, KSColor(238, 206, 23)},
                          {1, 3, 3, KSColor(255, 0, 0)},     {0, 4, 2, KSColor(125, 125, 125)},
                          {0, 8, 2, KSColor(125, 125, 125)}, {0, 10, 2, KSColor(0, 0, 0)},
                          {0, 11, 2, KSColor(0, 0, 0)}};
    for (const Case& c : cases) {
        GameAnimFiring firing(nullptr, {0, 0}, c.widthKind, c.kind);
        EXPECT_EQ(firing.GetWidth(), c.width) << c.kind;
        EXPECT_EQ(firing.GetColour(), c.colour) << c.kind;
    }
}

// The icon of the firer may be deleted while its tracer still runs: the tracer keeps running from
// where it last saw the icon.
TEST_F(FiringLineTest, ATracerOutlivesTheIconItFiredFrom) {
    m_force->SetLocation({400, 400});
    auto* icon = new PlainForceIcon(*m_force);
    GameAnimFiring firing(icon, {4496, 400}, 0, 0);
    LineContext context(&m_options);
    for (int step = 0; step < 3; ++step)
        firing.Step();
    firing.Refresh(context);
    delete icon;
    EXPECT_EQ(firing.GetSource(), nullptr);
    firing.Step();
    firing.Refresh(context);
    ASSERT_EQ(context.lines.size(), 2u);
    // t is 0.2 and then 0.4 of 4096 m from (400, 400).
    EXPECT_NEAR(context.lines[0].first.GetX(), 400 + 819, 1);
    EXPECT_NEAR(context.lines[1].first.GetX(), 400 + 1638, 1);
    EXPECT_EQ(context.lines[1].first.GetY(), 400);
}

// A tracer and an explosion, added to the manager, stepped by the sub-steps of a fast game on a
// clock that moves only when told. The tracer reaches its middle at the third sub-step, the
// explosion at the sixth (frame 5).
class HeldEffectsTest : public FiringLineTest {
protected:
    void SetUp() override {
        platform::SetClock(m_clock);
        m_force->SetLocation({0, 0});
        m_icon = std::make_unique<PlainForceIcon>(*m_force);
        AddEffects();
    }
    void TearDown() override { platform::SetClock(nullptr); }

    void AddEffects() {
        m_firing = new GameAnimFiring(m_icon.get(), {1000, 2000}, 1, 2);
        m_explosion = new GameAnimExplosion(0, 0, {500, 500});
        GameAnimManager::AddObject(m_firing, 500);
        GameAnimManager::AddObject(m_explosion, 0);
    }
    static void SubSteps(int count) {
        for (int step = 0; step < count; ++step)
            GameAnimManager::Instance().OnSubStep();
    }
    // A finished effect is deleted by the manager at the next sub-step, so it is looked for there
    // before it is read.
    static bool IsHeld(const GameAnimObject* effect) {
        ThreadResourceLock lock(GameAnimManager::Instance().GetLock());
        const auto& held = GameAnimManager::Instance().GetObjects();
        return std::any_of(held.begin(), held.end(),
                           [effect](const auto& entry) { return entry.second.get() == effect; });
    }
    static bool IsOver(const GameAnimObject* effect) { return !IsHeld(effect) || effect->IsDead(); }
    bool TracerHeld() const {
        return IsHeld(m_firing) &&
               m_firing->GetT().GetRaw() == GameAnimFiring::kStartRaw + 3 * GameAnimFiring::kStepRaw;
    }

    static constexpr int kExplosionMiddle = 5;
    std::shared_ptr<platform::test::FakeClock> m_clock = std::make_shared<platform::test::FakeClock>();
    std::unique_ptr<PlainForceIcon> m_icon;
    GameAnimFiring* m_firing = nullptr;
    GameAnimExplosion* m_explosion = nullptr;
};

// In a fast game many sub-steps pass between two drawings of the map: a tracer and an explosion
// then wait at the middle of their course until the scene has been drawn once, and go on after.
TEST_F(HeldEffectsTest, EffectsWaitAtTheirMiddleUntilTheSceneIsDrawn) {
    SubSteps(40);
    EXPECT_FALSE(m_firing->IsDead());
    EXPECT_TRUE(TracerHeld());
    EXPECT_FALSE(m_explosion->IsDead());
    EXPECT_EQ(m_explosion->GetFrame(), kExplosionMiddle);

    m_options.SetZoomShift(3);
    LineContext context(&m_options);
    GameAnimManager::Instance().Refresh(context);
    ASSERT_EQ(context.lines.size(), 1u);
    EXPECT_NEAR(context.lines[0].first.GetX(), 200, 1);
    EXPECT_NEAR(context.lines[0].second.GetX(), 600, 1);
    EXPECT_EQ(g_drawn, (std::vector<DrawnFrame>{{2, 0, kExplosionMiddle, {500, 500}}}));
    SubSteps(5);
    EXPECT_TRUE(IsOver(m_firing));
    EXPECT_TRUE(IsOver(m_explosion));
}

// A drawing made while an effect is short of its middle, even by one sub-step, does not count: a
// fast game would then carry it through the middle before the next drawing, and the player never
// see it. A drawing after the tracer stopped lets the tracer go on.
TEST_F(HeldEffectsTest, ADrawingBeforeTheMiddleDoesNotLetEffectsPassItUnseen) {
    struct Case {
        int drawnAfter;
        bool tracerHeld;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{kExplosionMiddle, false}}) {
        SCOPED_TRACE(c.drawnAfter);
        GameAnimManager::DestroyInstance();
        AddEffects();
        LineContext context(&m_options);
        SubSteps(c.drawnAfter);
        GameAnimManager::Instance().Refresh(context);
        SubSteps(40);
        EXPECT_EQ(TracerHeld(), c.tracerHeld);
        EXPECT_EQ(m_explosion->GetFrame(), kExplosionMiddle);
        GameAnimManager::Instance().Refresh(context);
        SubSteps(1);
        EXPECT_EQ(m_explosion->GetFrame(), kExplosionMiddle + 1);
    }
}

// An effect no view draws (the map hidden, say) waits a second of sub-steps at most.
TEST_F(HeldEffectsTest, AnUnseenEffectWaitsASecondAtMost) {
    SubSteps(kExplosionMiddle + 1);
    m_clock->Advance(GameAnimManager::kLongestUnseenWait - 1);
    SubSteps(2);
    EXPECT_EQ(m_explosion->GetFrame(), kExplosionMiddle);
    m_clock->Advance(1);
    SubSteps(1);
    EXPECT_EQ(m_explosion->GetFrame(), kExplosionMiddle + 1);
}

// The simulation's request reaches the manager with the icon, on its layer.
TEST_F(FiringLineTest, TheServiceAddsTracersForTheIcon) {
    auto* icon = new PlainForceIcon(*m_force);
    Win32AnimationObjects objects;
    objects.AddFiring(icon, {3000, 4000}, 1, 3);
    {
        ThreadResourceLock lock(GameAnimManager::Instance().GetLock());
        const auto& held = GameAnimManager::Instance().GetObjects();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held.begin()->first, 500);
        EXPECT_EQ(dynamic_cast<GameAnimFiring&>(*held.begin()->second).GetSource(), icon);
    }
    delete icon;
}

} // namespace

#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/media/Win32GameAnimSequenceFactory.h"
#include "persistence/CKepDatabase.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/mapview/MapDrawPicture.h"
#include "tools/sample/SampleMap.h"

#include <filesystem>
#include <string>

namespace {

// The effects as the player sees them: a bombardment, a bridge blown up and tracers from a unit
// over the sample map at zoom 3, with the game's own explosion pictures, at a few sub-steps.
TEST(BattleEffectsPictureTest, EffectsOverTheSampleMapAtSeveralSubSteps) {
    platform::test::HeadlessSession session;
    UseGameArt();
    GameAnimManager::DestroyInstance();
    GameAnimSequenceRepository::Instance().Clear();
    Win32GameAnimSequenceFactory factory;
    CKepDatabase database;
    Map& map = *BuildSampleMap(database);
    ScenarioFixture fixture;
    ScenRealForce* force = fixture.AddForce(nullptr, 100);
    force->SetLocation({7300, 6500});
    auto* icon = new PlainForceIcon(*force);
    KSMapViewOptions options;
    options.SetZoomShift(3);
    const CRect area(7000 >> 3, 6200 >> 3, (7000 >> 3) + 240, (6200 >> 3) + 160);

    std::srand(7);
    {
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        GameAnimManager::AddObject(new GameAnimBombardment({8200, 6900}, 2, 0), 512);
        GameAnimManager::AddObject(new GameAnimBombardment({7900, 7300}, 2, 10), 512);
        Win32AnimationObjects objects;
        objects.AddFiring(icon, {8200, 6900}, 2, 0);
        objects.AddFiring(icon, {8500, 6400}, 1, 3);
    }
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    int step = 0;
    for (const int shown : {1, 4, 7}) {
        for (; step < shown; ++step)
            GameAnimManager::Instance().OnSubStep();
        MapDrawPicture picture(area);
        picture.Draw(map, 3);
        MemoryCanvas before(area.Width(), area.Height());
        before.dc.BitBlt(0, 0, area.Width(), area.Height(), &picture.Dc(), area.left, area.top, SRCCOPY);
        {
            ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
            Win32GameAnimRefreshContext context(&picture.Dc(), 0, 0, &options);
            GameAnimManager::Instance().Refresh(context);
        }
        MemoryCanvas canvas(area.Width(), area.Height());
        canvas.dc.BitBlt(0, 0, area.Width(), area.Height(), &picture.Dc(), area.left, area.top, SRCCOPY);
        EXPECT_GT(canvas.DifferingPixels(before), 100) << shown;
        EXPECT_TRUE(canvas.SavePng(std::string(CORVANE_SCREENSHOT_DIR) + "/battle_effects_step" +
                                   std::to_string(shown) + ".png"));
    }
    GameAnimManager::DestroyInstance();
    GameAnimSequenceRepository::Instance().Clear();
    delete icon;
}

} // namespace
