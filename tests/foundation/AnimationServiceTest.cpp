/*
 * Follows an effect from the animation service to its two outputs. AddBombardment and AddFiring
 * hand it to the current map display, which a KSAnimationObjects becomes when it is built and
 * stops being when it is destroyed, and AddFiring also calls PlaySound when sound is asked for.
 * The recording classes take the place of the sound output and the display and keep the arguments
 * they get. The factory that makes services is shared by the whole program, so the test that
 * replaces it puts the default one back.
 */
#include "foundation/KSAnimation.h"
#include "foundation/KSAnimationObjects.h"
#include "foundation/KSFactory.h"
#include "foundation/KSWaitCursor.h"
#include "foundation/Win32AnimationFactory.h"
#include "foundation/Win32DefaultAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Overrides PlaySound alone, so the forwarding in AddBombardment and AddFiring is still the base
// class's own code.
class RecordingAnimation : public KSAnimation {
public:
    void PlaySound(int32_t kind, int32_t intensity) override { played.emplace_back(kind, intensity); }

    std::vector<std::pair<int32_t, int32_t>> played;
};

class RecordingAnimationFactory : public Win32AnimationFactoryImp<RecordingAnimation> {
public:
    // The flag must outlive the factory, since the destructor writes through the pointer;
    // SetAnimationFactory takes ownership, so this is how a test sees the deletion.
    explicit RecordingAnimationFactory(bool* deleted) : m_deleted(deleted) {}
    ~RecordingAnimationFactory() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

struct Bombardment {
    KSPoint<int32_t> centre;
    int32_t size;
    int32_t kind;
};

struct Firing {
    GameAnimForce* firer;
    KSPoint<int32_t> target;
    int32_t widthKind;
    int32_t kind;
};

class RecordingAnimationObjects : public KSAnimationObjects {
public:
    void AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind) override {
        bombardments.push_back({centre, size, kind});
    }
    void AddFiring(GameAnimForce* firer, const KSPoint<int32_t>& target, int32_t widthKind,
                   int32_t kind) override {
        firings.push_back({firer, target, widthKind, kind});
    }

    std::vector<Bombardment> bombardments;
    std::vector<Firing> firings;
};

// Gives the same non-null address on every call, fit for comparing only: an int lies behind it,
// not a GameAnimForce, so nothing may dereference it.
GameAnimForce* SomeIcon() {
    static int icon;
    return reinterpret_cast<GameAnimForce*>(&icon);
}

} // namespace

TEST(AnimationServiceTest, IsSilentWithoutTheGamesFactoryAndWithoutAMapDisplay) {
    KSAnimation& service = KSAnimation::Instance();
    EXPECT_NE(dynamic_cast<Win32DefaultAnimation*>(&service), nullptr);
    EXPECT_EQ(&GetAnimation(), &service);

    service.PlaySound(1, 0);
    service.PauseSounds();
    service.ResumeSounds();
    service.StopSounds();
    service.AddBombardment({100, 200}, 2, 10);
    service.AddFiring(SomeIcon(), {300, 400}, 1, 4, true);
    EXPECT_EQ(KSAnimationObjects::GetCurrent(), nullptr);
}

TEST(AnimationServiceTest, PlatformFactoryMakesTheWaitCursor) {
    std::unique_ptr<KSWaitCursorImp> cursor = KSFactory::GetFactory()->CreateWaitCursor();
    EXPECT_NE(dynamic_cast<Win32WaitCursor*>(cursor.get()), nullptr);
}

TEST(AnimationServiceTest, SetAnimationFactoryDeletesTheOldFactoryAndServesFromTheNew) {
    bool firstDeleted = false;
    bool secondDeleted = false;
    SetAnimationFactory(std::make_unique<RecordingAnimationFactory>(&firstDeleted));
    SetAnimationFactory(std::make_unique<RecordingAnimationFactory>(&secondDeleted));
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);

    // The caller owns what the factory makes, so made outlives the second factory when that is
    // replaced below.
    std::unique_ptr<KSAnimation> made = KSFactory::GetFactory()->CreateAnimation();
    EXPECT_NE(dynamic_cast<RecordingAnimation*>(made.get()), nullptr);

    // Restores the default for later tests and deletes the second factory while secondDeleted
    // still exists.
    SetAnimationFactory(std::make_unique<Win32AnimationFactory>());
    EXPECT_TRUE(secondDeleted);
    made = KSFactory::GetFactory()->CreateAnimation();
    EXPECT_NE(dynamic_cast<Win32DefaultAnimation*>(made.get()), nullptr);
}

TEST(AnimationServiceTest, EffectsGoToTheInstalledMapDisplay) {
    RecordingAnimation service;
    RecordingAnimationObjects objects;

    service.AddBombardment({100, 200}, 2, 10);
    service.AddFiring(SomeIcon(), {300, 400}, 1, 4, false);

    ASSERT_EQ(objects.bombardments.size(), 1u);
    EXPECT_EQ(objects.bombardments[0].centre, KSPoint<int32_t>(100, 200));
    EXPECT_EQ(objects.bombardments[0].size, 2);
    EXPECT_EQ(objects.bombardments[0].kind, 10);
    ASSERT_EQ(objects.firings.size(), 1u);
    EXPECT_EQ(objects.firings[0].firer, SomeIcon());
    EXPECT_EQ(objects.firings[0].target, KSPoint<int32_t>(300, 400));
    EXPECT_EQ(objects.firings[0].widthKind, 1);
    EXPECT_EQ(objects.firings[0].kind, 4);
    EXPECT_TRUE(service.played.empty());
}

TEST(AnimationServiceTest, FiringWithSoundPlaysTheKindAtTheWidthKindsIntensity) {
    RecordingAnimation service;
    // There is no display yet, so this firing is only heard: kind 7 with width kind 2 is recorded
    // as {7, 2}. The second one is both drawn and heard.
    service.AddFiring(SomeIcon(), {300, 400}, 2, 7, true);
    {
        RecordingAnimationObjects objects;
        service.AddFiring(SomeIcon(), {300, 400}, 1, 3, true);
        EXPECT_EQ(objects.firings.size(), 1u);
    }
    using Played = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(service.played, (Played{{7, 2}, {3, 1}}));
    EXPECT_EQ(KSAnimationObjects::GetCurrent(), nullptr);
}
