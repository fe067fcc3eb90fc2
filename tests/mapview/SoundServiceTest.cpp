/*
 * Tests the sound side of the animation service against wave files written to a temporary folder,
 * with a headless session whose clock the tests move by hand. Each test writes its files first,
 * then constructs a service on the folder, plays sounds and looks at the buffers the service
 * holds. Random picks are checked by seeding rand(), playing, seeding it again with the same value
 * and drawing the expected frequencies in the same order. The last tests cover the effects handed
 * to the shared animation manager and the installing of the animation factory.
 */
#include "foundation/KSFactory.h"
#include "foundation/Win32AnimationFactory.h"
#include "mapview/CreateAnimationFactory.h"
#include "mapview/DirectSound.h"
#include "mapview/DirectSoundBuffer.h"
#include "mapview/GameAnimBombardment.h"
#include "mapview/GameAnimFiring.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32DirectXAnimation.h"
#include "mapview/Win32DirectXSound.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/TempDir.h"
#include "tools/sample/SampleSounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Long enough to be still playing until the test moves the clock by a second.
constexpr size_t kToneSamples = 2000;
// The slowest case is a file of 8000 Hz at pitch 0.8: 2000 samples at 6400 Hz last about 313 ms,
// well under this.
constexpr uint64_t kLongerThanAnySound = 1000;

// What the service's picks look like from outside: the frequency of each playing buffer, which
// tells the file (each test file has a rate of its own) and the pitch it was given.
std::vector<DWORD> PlayingFrequencies(Win32DirectXAnimation& service) {
    // The result has one entry for each buffer the service holds, in the order it visits them.
    // Tests compare it with the order of the PlaySound calls, so that order must be kept.
    std::vector<DWORD> frequencies;
    service.ForEachPlaying([&](DirectSoundBuffer& buffer) {
        DWORD frequency = 0;
        buffer.GetFrequency(frequency);
        frequencies.push_back(frequency);
    });
    return frequencies;
}

size_t PlayingCount(Win32DirectXAnimation& service) {
    // This counts the buffers held, not those still sounding: a finished sound counts until the
    // service releases it. PlayingStates tells the two apart.
    return PlayingFrequencies(service).size();
}

std::vector<bool> PlayingStates(Win32DirectXAnimation& service) {
    std::vector<bool> states;
    service.ForEachPlaying([&](DirectSoundBuffer& buffer) {
        DWORD status = 0;
        buffer.GetStatus(status);
        states.push_back((status & DSBSTATUS_PLAYING) != 0);
    });
    return states;
}

// The frequency the service gives the next sound it picks from a group whose files have these
// rates, drawing from rand() as the service does: the pick, then the pitch from 0.8 to 1.196.
DWORD NextPickedFrequency(const std::vector<uint32_t>& groupRates) {
    // Each sound takes two draws, the file and then the pitch, even when the group has a single
    // file. One draw more or less would shift all later expectations.
    const uint32_t rate = groupRates[static_cast<size_t>(std::rand() >> 4) % groupRates.size()];
    // Integer arithmetic cuts off the fraction: a rate of 11025 with a second draw of 99 gives
    // 11025 * 299 / 250 = 13185.
    return rate * (200 + std::rand() % 100) / 250;
}

class SoundServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The DirectSound instance is shared by the tests of the process, so a Create that returns
        // false is accepted as long as the instance already exists.
        ASSERT_TRUE(DirectSound::Instance().Create() || DirectSound::Instance().IsCreated());
    }

    // One file per rate, named in the order of the rates.
    void WriteWaves(const std::string& folder, const std::vector<uint32_t>& rates) {
        std::filesystem::create_directories(m_root.Path() / folder);
        // NextPickedFrequency takes the position in the rates as the position in the group, so
        // names and rates must sort alike. By name, Sound10 would come before Sound2: keep a group
        // to ten files at most.
        for (size_t i = 0; i < rates.size(); ++i) {
            const auto bytes = BuildWaveFile(std::vector<int16_t>(kToneSamples, 1000), rates[i]);
            WriteBytes(folder + "/Sound" + std::to_string(i) + ".WAV", bytes);
        }
    }

    void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
        // Binary mode keeps Windows from putting a carriage return before each byte of value 10.
        // The stream does not create folders, so the folder must exist; it is closed on return,
        // before a service reads the file.
        std::ofstream out(m_root.Path() / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    platform::test::HeadlessSession m_session;
    TempDir m_root;
};

TEST_F(SoundServiceTest, SilentKindsAndIntensitiesPlayNothing) {
    // These are the folders of kinds 1 and 11, the neighbours of the silent kinds 0 and 12, so a
    // kind taken one off would be heard.
    for (const char* folder : {"Weapons/SmlArms", "Events/Strike"})
        WriteWaves(folder, {11000});
    Win32DirectXAnimation service(m_root.Path());
    struct Case {
        int32_t kind;
        int32_t intensity;
    };
    for (const Case& silent : {Case{0, 0}, Case{12, 0}, Case{-1, 0}, Case{1, 3}, Case{1, -1}}) {
        service.PlaySound(silent.kind, silent.intensity);
        EXPECT_EQ(PlayingCount(service), 0u) << silent.kind << " " << silent.intensity;
    }
    // The highest kind and intensity do play, which shows that the silence above came from the
    // arguments and not from files that failed to load.
    service.PlaySound(11, 2);
    EXPECT_EQ(PlayingCount(service), 1u);
}

TEST_F(SoundServiceTest, WithOnlyTheKindsOwnSoundsEveryIntensityPicksFromThem) {
    const std::vector<uint32_t> base = {11000, 12000, 13000};
    WriteWaves("Weapons/Mortar", base);
    Win32DirectXAnimation service(m_root.Path());

    // Seeding comes after the service is constructed, so draws made while loading could not shift
    // the sequence.
    std::srand(17);
    for (int32_t intensity : {0, 1, 2, 2, 1, 0})
        service.PlaySound(4, intensity);

    std::srand(17);
    std::vector<DWORD> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(NextPickedFrequency(base));
    EXPECT_EQ(PlayingFrequencies(service), expected);
}

TEST_F(SoundServiceTest, AnIntensityWithoutSoundsFallsBackToQuieterOnesNeverLouder) {
    const std::vector<uint32_t> light = {9000, 9100};
    const std::vector<uint32_t> heavy = {15000, 15100, 15200};
    WriteWaves("Weapons/MedCan", {8000});
    WriteWaves("Weapons/MedCan/Light", light);
    WriteWaves("Weapons/MedCan/Heavy", heavy);
    // The folder for the medium intensity exists but is empty, which must count the same as having
    // no sounds.
    std::filesystem::create_directories(m_root.Path() / "Weapons/MedCan/Medium");
    const std::vector<uint32_t> smallCannonBase = {8500};
    WriteWaves("Weapons/SmlCan", smallCannonBase);
    WriteWaves("Weapons/SmlCan/Heavy", {16000});
    Win32DirectXAnimation service(m_root.Path());

    // Kind 6 has light and heavy sounds, so intensity 1 falls to the light ones and the 8000 Hz
    // file is never picked. Kind 5 has only its own sound and a heavy one, so intensities 0 and 1
    // both take its own.
    std::srand(5);
    for (int32_t intensity : {1, 2, 0, 1})
        service.PlaySound(6, intensity);
    service.PlaySound(5, 0);
    service.PlaySound(5, 1);

    std::srand(5);
    const DWORD medium1 = NextPickedFrequency(light);
    const DWORD heavy1 = NextPickedFrequency(heavy);
    const DWORD light1 = NextPickedFrequency(light);
    const DWORD medium2 = NextPickedFrequency(light);
    const DWORD smallLight = NextPickedFrequency(smallCannonBase);
    const DWORD smallMedium = NextPickedFrequency(smallCannonBase);
    EXPECT_EQ(PlayingFrequencies(service),
              (std::vector<DWORD>{medium1, heavy1, light1, medium2, smallLight, smallMedium}));
}

TEST_F(SoundServiceTest, KindsFindTheirOwnFolders) {
    const std::vector<const char*> folders = {"Weapons/SmlArms", "Weapons/RPG",    "Weapons/AntiTank",
                                              "Weapons/Mortar",  "Weapons/SmlCan", "Weapons/MedCan",
                                              "Weapons/LrgCan",  "Weapons/Rocket", "Weapons/Flame",
                                              "Events/Bridge",   "Events/Strike"};
    // Kind i + 1 gets the rate 10000 + 1000 * i, from 10000 for kind 1 to 20000 for kind 11.
    // Pitched ranges of neighbours overlap (10000 can reach 11960), so only the replayed draws
    // tell the folders apart.
    for (size_t i = 0; i < folders.size(); ++i)
        WriteWaves(folders[i], {static_cast<uint32_t>(10000 + 1000 * i)});
    Win32DirectXAnimation service(m_root.Path());

    std::srand(3);
    for (int32_t kind = 1; kind <= 11; ++kind)
        service.PlaySound(kind, 0);

    std::srand(3);
    std::vector<DWORD> expected;
    for (size_t i = 0; i < folders.size(); ++i)
        expected.push_back(NextPickedFrequency({static_cast<uint32_t>(10000 + 1000 * i)}));
    EXPECT_EQ(PlayingFrequencies(service), expected);
}

TEST_F(SoundServiceTest, FinishedSoundsAreReleasedByTheNextSound) {
    WriteWaves("Weapons/SmlArms", {11025});
    Win32DirectXAnimation service(m_root.Path());

    service.PlaySound(1, 0);
    service.PlaySound(1, 0);
    EXPECT_EQ(PlayingCount(service), 2u);

    m_session.Clock().Advance(kLongerThanAnySound);
    // Both sounds have run out, yet their buffers are still held; the next PlaySound lets them go.
    EXPECT_EQ(PlayingStates(service), (std::vector<bool>{false, false}));
    service.PlaySound(1, 1);
    EXPECT_EQ(PlayingStates(service), std::vector<bool>{true});
}

// A buffer handed to the service plays at once and is kept until it has played; an empty hand-over
// adds nothing.
TEST_F(SoundServiceTest, AnAddedSoundPlaysAndIsKeptUntilItHasPlayed) {
    WriteWaves("Extra", {11025});
    Win32DirectXSound sound;
    sound.SetFile(m_root.Path() / "Extra/Sound0.WAV");
    Win32DirectXAnimation service(m_root.Path());
    service.AddPlayingSound(sound.CreateBuffer());
    service.AddPlayingSound(nullptr);
    EXPECT_EQ(PlayingStates(service), std::vector<bool>{true});
    // The frequency is the file's own: a buffer handed over gets no random pitch, unlike one from
    // PlaySound.
    EXPECT_EQ(PlayingFrequencies(service), std::vector<DWORD>{11025});
    m_session.Clock().Advance(kLongerThanAnySound);
    service.AddPlayingSound(sound.CreateBuffer());
    EXPECT_EQ(PlayingStates(service), std::vector<bool>{true});
}

TEST_F(SoundServiceTest, PauseKeepsTheSoundsForResumeAndStopForgetsThem) {
    WriteWaves("Weapons/Rocket", {11025});
    Win32DirectXAnimation service(m_root.Path());
    service.PlaySound(8, 0);
    service.PlaySound(8, 2);

    service.PauseSounds();
    EXPECT_EQ(PlayingStates(service), (std::vector<bool>{false, false}));
    // Paused sounds do not run out.
    m_session.Clock().Advance(kLongerThanAnySound);
    service.ResumeSounds();
    EXPECT_EQ(PlayingStates(service), (std::vector<bool>{true, true}));

    service.StopSounds();
    // A count of 0 means that the buffers are gone, not merely silent, so a later resume has
    // nothing to restart.
    EXPECT_EQ(PlayingCount(service), 0u);
}

TEST_F(SoundServiceTest, PauseDropsTheSoundsThatHaveFinished) {
    WriteWaves("Weapons/Rocket", {11025});
    Win32DirectXAnimation service(m_root.Path());
    service.PlaySound(8, 0);
    m_session.Clock().Advance(kLongerThanAnySound);
    service.PlaySound(8, 0);

    service.PauseSounds();
    service.ResumeSounds();
    // The first sound had run out before the pause and must not start again; the second is the one
    // that resumes.
    EXPECT_EQ(PlayingStates(service), std::vector<bool>{true});
}

TEST_F(SoundServiceTest, DamagedWavesAndMissingFoldersAreSilent) {
    std::filesystem::create_directories(m_root.Path() / "Weapons/Flame");
    WriteBytes("Weapons/Flame/Empty.wav", {});
    WriteBytes("Weapons/Flame/Text.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    auto cutShort = BuildWaveFile(std::vector<int16_t>(kToneSamples, 1000), 11025);
    // Thirty bytes end inside the headers, which take 44 bytes in a plain PCM wave, so no sample
    // is left.
    cutShort.resize(30);
    WriteBytes("Weapons/Flame/CutShort.wav", cutShort);
    Win32DirectXAnimation service(m_root.Path());
    Win32DirectXAnimation nowhere(m_root.Path() / "Missing");

    // The pick is random, so several tries give each of the three damaged files a chance to be
    // chosen.
    for (int i = 0; i < 10; ++i) {
        service.PlaySound(9, 2);
        nowhere.PlaySound(9, 2);
    }
    EXPECT_EQ(PlayingCount(service), 0u);
    EXPECT_EQ(PlayingCount(nowhere), 0u);
}

TEST_F(SoundServiceTest, LoadingLeavesTheCurrentDirectoryAlone) {
    WriteWaves("Weapons/SmlArms", {11025});
    WriteWaves("Weapons/SmlArms/Light", {12000});
    // The current directory belongs to the whole process. It is compared after both construction
    // and a first sound, so it does not matter at which of the two the files are read.
    const std::filesystem::path before = std::filesystem::current_path();
    Win32DirectXAnimation service(m_root.Path());
    service.PlaySound(1, 0);
    EXPECT_EQ(PlayingCount(service), 1u);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(SoundServiceTest, TheShippedSoundsPlayForEveryKindAndIntensity) {
    ASSERT_TRUE(WriteSampleSounds(m_root.Path()));
    Win32DirectXAnimation service(m_root.Path());
    for (int32_t kind = 1; kind <= 11; ++kind) {
        for (int32_t intensity = 0; intensity <= 2; ++intensity) {
            service.PlaySound(kind, intensity);
            EXPECT_EQ(PlayingCount(service), 1u) << kind << " " << intensity;
            // Stopping empties the service, so the count of 1 stands for this kind and intensity
            // alone.
            service.StopSounds();
        }
    }
}

TEST_F(SoundServiceTest, EffectsReachTheAnimationManagerAndFiringWithSoundPlays) {
    WriteWaves("Weapons/AntiTank", {11025});
    // A fresh manager makes the serials below start at 1, whatever earlier tests added.
    GameAnimManager::DestroyInstance();
    Win32DirectXAnimation service(m_root.Path());
    // The tracer reads its firer's icon; the tracer tests give it one, this one none.
    GameAnimForce* firer = nullptr;

    service.AddBombardment({1000, 2000}, 2, 10);
    service.AddFiring(firer, {3000, 4000}, 1, 3, false);
    EXPECT_EQ(PlayingCount(service), 0u);
    service.AddFiring(firer, {5000, 6000}, 2, 3, true);
    EXPECT_EQ(PlayingCount(service), 1u);

    GameAnimManager& manager = GameAnimManager::Instance();
    ThreadResourceLock lock(manager.GetLock());
    const GameAnimManager::ObjectMap& objects = manager.GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    // Objects are sorted by key and not by time of adding: the two firings under 500 come before
    // the bombardment under 512, although it was added first and has serial 1.
    auto entry = objects.begin();
    EXPECT_EQ(entry->first, 500);
    const auto* firing = dynamic_cast<const GameAnimFiring*>(entry->second.get());
    ASSERT_NE(firing, nullptr);
    EXPECT_EQ(firing->GetSource(), firer);
    EXPECT_EQ(firing->GetTarget(), KSPoint<int32_t>(3000, 4000));
    EXPECT_EQ(firing->GetWidthKind(), 1);
    EXPECT_EQ(firing->GetKind(), 3);
    EXPECT_EQ(firing->GetSerial(), 2);
    EXPECT_EQ(firing->GetManager(), &manager);
    ++entry;
    EXPECT_EQ(entry->first, 500);
    EXPECT_EQ(entry->second->GetSerial(), 3);
    ++entry;
    EXPECT_EQ(entry->first, 512);
    const auto* bombardment = dynamic_cast<const GameAnimBombardment*>(entry->second.get());
    ASSERT_NE(bombardment, nullptr);
    EXPECT_EQ(bombardment->GetCentre(), KSPoint<int32_t>(1000, 2000));
    EXPECT_EQ(bombardment->GetSize(), 2);
    EXPECT_EQ(bombardment->GetKind(), 10);
    EXPECT_EQ(bombardment->GetSerial(), 1);
    // The lock must be let go before the manager is destroyed; otherwise its destructor would
    // release it only after the manager was gone.
    lock.Unlock();
    GameAnimManager::DestroyInstance();
}

TEST_F(SoundServiceTest, CreateAnimationFactoryMakesThePlatformFactoryServeSounds) {
    CreateAnimationFactory();
    std::unique_ptr<KSAnimation> made = KSFactory::GetFactory()->CreateAnimation();
    EXPECT_NE(dynamic_cast<Win32DirectXAnimation*>(made.get()), nullptr);
    // The factory is global, so the plain one is put back for later tests. The check above is an
    // EXPECT, so this line runs even when it fails.
    SetAnimationFactory(std::make_unique<Win32AnimationFactory>());
}

} // namespace
