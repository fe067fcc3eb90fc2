// The sound device on the headless back end: a silent output whose buffers play by the fake clock.

#include "platform/media/DSound.h"
#include "platform/media/PlaySound.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/WaveFileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// One second of 16-bit mono sound at 22050 samples a second.
constexpr WAVEFORMATEX kMono16{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
// 22050 samples of two bytes each.
constexpr DWORD kOneSecond = 44100;

// Opens a sound device on a headless session and gives back every buffer a test has kept. Time
// moves only when the test advances the session's clock, so positions and ends can be checked to
// the millisecond without waiting.
class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectSoundCreate(nullptr, &m_device, nullptr), DS_OK); }
    void TearDown() override {
        // The buffers go before the device that made them. The device pointer is still null if its
        // creation failed in SetUp.
        for (LPDIRECTSOUNDBUFFER buffer : m_buffers)
            buffer->Release();
        if (m_device)
            m_device->Release();
    }

    // The format is taken by value because the description needs a pointer to a format that is not
    // const.
    LPDIRECTSOUNDBUFFER MakeBuffer(DWORD flags, DWORD bytes = kOneSecond, WAVEFORMATEX format = kMono16) {
        const DSBUFFERDESC description{sizeof(DSBUFFERDESC), flags, bytes, 0, &format};
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        EXPECT_EQ(m_device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
        return Keep(buffer);
    }
    // Hands the buffer over to TearDown for release. Null passes through unrecorded, so the result
    // of a refused creation can be given as well.
    LPDIRECTSOUNDBUFFER Keep(LPDIRECTSOUNDBUFFER buffer) {
        if (buffer)
            m_buffers.push_back(buffer);
        return buffer;
    }
    static DWORD Status(LPDIRECTSOUNDBUFFER buffer) {
        // Starts with a value that is no real status, so a call that writes nothing is noticed.
        DWORD status = 0xFFFF;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        return status;
    }
    static DWORD PlayPosition(LPDIRECTSOUNDBUFFER buffer) {
        DWORD play = 0;
        DWORD write = 0;
        EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
        // On this back end the write position does not run ahead of the play position.
        EXPECT_EQ(play, write);
        return play;
    }
    void Advance(std::uint64_t milliseconds) { m_session.Clock().Advance(milliseconds); }

    // Built before SetUp runs, so the device is opened on the headless back end.
    platform::test::HeadlessSession m_session;
    LPDIRECTSOUND m_device = nullptr;
    std::vector<LPDIRECTSOUNDBUFFER> m_buffers;
};

TEST_F(SoundDeviceTest, BufferPlaysAtItsRateAndFinishes) {
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(0);
    EXPECT_EQ(Status(buffer), 0u);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    Advance(200);
    // 200 of 1000 ms have passed, a fifth of the bytes: 8820.
    EXPECT_EQ(PlayPosition(buffer), kOneSecond / 5);
    // Brings the time to 999 ms, the last millisecond in which the buffer still plays.
    Advance(799);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    Advance(1);
    EXPECT_EQ(Status(buffer), 0u);
    // A buffer that has run to its end goes back to the start.
    EXPECT_EQ(PlayPosition(buffer), 0u);
}

TEST_F(SoundDeviceTest, TimeBeforePlayDoesNotCount) {
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(0);
    // If these five seconds counted, the sound of one second would be over at once.
    Advance(5000);
    buffer->Play(0, 0, 0);
    Advance(990);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
}

TEST_F(SoundDeviceTest, FrequencyChangesTheDuration) {
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(DSBCAPS_CTRLFREQUENCY);
    // At twice the rate the 22050 samples last 500 ms, so the buffer still plays at 499.
    ASSERT_EQ(buffer->SetFrequency(44100), DS_OK);
    DWORD frequency = 0;
    EXPECT_EQ(buffer->GetFrequency(&frequency), DS_OK);
    EXPECT_EQ(frequency, 44100u);
    buffer->Play(0, 0, 0);
    Advance(499);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    Advance(1);
    EXPECT_EQ(Status(buffer), 0u);

    // This special value brings back the rate of the buffer's format.
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 22050u);
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
}

TEST_F(SoundDeviceTest, ControlsNeedTheirCapability) {
    // No control flags are given, so even values within the range are refused. The error names the
    // missing capability, not the parameter.
    LPDIRECTSOUNDBUFFER plain = MakeBuffer(0);
    DWORD frequency = 0;
    EXPECT_EQ(plain->GetFrequency(&frequency), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetVolume(-1000), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);

    LPDIRECTSOUNDBUFFER controlled = MakeBuffer(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
    // Both ends of the range are allowed. The loudest volume is 0, so 1 is already too much.
    EXPECT_EQ(controlled->SetVolume(DSBVOLUME_MIN), DS_OK);
    EXPECT_EQ(controlled->SetVolume(DSBVOLUME_MAX), DS_OK);
    EXPECT_EQ(controlled->SetVolume(DSBVOLUME_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(controlled->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(controlled->SetPan(DSBPAN_LEFT), DS_OK);
    EXPECT_EQ(controlled->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
}

TEST_F(SoundDeviceTest, LoopingBufferNeverFinishesAndStopKeepsItsPlace) {
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(0);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Sixty full rounds of one second and 200 ms more, which leaves the position at a fifth again.
    Advance(60'200);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(PlayPosition(buffer), kOneSecond / 5);
    buffer->Stop();
    Advance(500);
    EXPECT_EQ(Status(buffer), 0u);
    // Stopping keeps the position, unlike running to the end, and the clock no longer moves it.
    EXPECT_EQ(PlayPosition(buffer), kOneSecond / 5);
    // Played again without looping, it goes on from there to the end.
    buffer->Play(0, 0, 0);
    // 800 ms are left after the stop at 200, so this ends one millisecond short.
    Advance(799);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    Advance(1);
    EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(SoundDeviceTest, DuplicateSharesTheSamplesButPlaysOnItsOwn) {
    LPDIRECTSOUNDBUFFER original = MakeBuffer(DSBCAPS_CTRLFREQUENCY);
    // Set before duplicating: the duplicate takes over the current rate, not the one in the
    // format.
    original->SetFrequency(44100);
    LPDIRECTSOUNDBUFFER duplicate = nullptr;
    ASSERT_EQ(m_device->DuplicateSoundBuffer(original, &duplicate), DS_OK);
    Keep(duplicate);

    LPVOID originalSamples = nullptr;
    LPVOID duplicateSamples = nullptr;
    DWORD bytes = 0;
    // With DSBLOCK_ENTIREBUFFER the offset and size of 0 do not count, and the call reports the
    // full size.
    original->Lock(0, 0, &originalSamples, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    static_cast<BYTE*>(originalSamples)[10] = 0x5A;
    original->Unlock(originalSamples, bytes, nullptr, 0);
    duplicate->Lock(0, 0, &duplicateSamples, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    // The same address for both buffers shows that the samples are shared, not copied.
    EXPECT_EQ(duplicateSamples, originalSamples);
    EXPECT_EQ(bytes, kOneSecond);

    DWORD frequency = 0;
    duplicate->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 44100u);
    duplicate->Play(0, 0, 0);
    EXPECT_EQ(Status(original), 0u);
    // The duplicate outlives its original's release and plays to its end.
    original->Release();
    // The test has released this buffer itself, so it must leave the list or TearDown would
    // release it a second time.
    std::erase(m_buffers, original);
    // The duplicate plays at the doubled rate and so lasts 500 ms.
    Advance(499);
    EXPECT_EQ(Status(duplicate), DSBSTATUS_PLAYING);
    Advance(1);
    EXPECT_EQ(Status(duplicate), 0u);
}

TEST_F(SoundDeviceTest, LockWrapsAroundTheEnd) {
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(0, 100);
    LPVOID whole = nullptr;
    DWORD wholeBytes = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &whole, &wholeBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // The address of the first byte, against which the parts of the later locks are measured.
    auto* start = static_cast<BYTE*>(whole);

    LPVOID part1 = nullptr;
    LPVOID part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    // 80 + 40 runs 20 bytes past the end of 100. The first part is the last 20 bytes, the second
    // the first 20.
    ASSERT_EQ(buffer->Lock(80, 40, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    EXPECT_EQ(part1, start + 80);
    EXPECT_EQ(bytes1, 20u);
    EXPECT_EQ(part2, start);
    EXPECT_EQ(bytes2, 20u);
    EXPECT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);

    // 10 + 90 ends exactly at the end, so nothing wraps and the second part is null with no bytes.
    ASSERT_EQ(buffer->Lock(10, 90, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    EXPECT_EQ(bytes1, 90u);
    EXPECT_EQ(part2, nullptr);
    EXPECT_EQ(bytes2, 0u);

    // Refused are an offset just past the last byte, more bytes than the buffer has, and a
    // wrapping range without a place to return the second part.
    EXPECT_EQ(buffer->Lock(100, 1, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 101, &part1, &bytes1, &part2, &bytes2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(90, 20, &part1, &bytes1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    BYTE elsewhere[4] = {};
    // Unlock takes only memory of this buffer: a foreign address is refused, and so is a range
    // from 90 to 110.
    EXPECT_EQ(buffer->Unlock(elsewhere, 4, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Unlock(start + 90, 20, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(SoundDeviceTest, PositionGoesOnlyToWholeFrames) {
    // Two whole 16-bit frames and a stray byte.
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer(0, 5);
    // Byte 3 lies inside the second frame and is rounded down to that frame's start at 2.
    EXPECT_EQ(buffer->SetCurrentPosition(3), DS_OK);
    EXPECT_EQ(PlayPosition(buffer), 2u);
    // Byte 4 is the stray one, which begins no whole frame, and 5 is past the end. Both are
    // refused and leave the position alone.
    EXPECT_EQ(buffer->SetCurrentPosition(4), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(5), DSERR_INVALIDPARAM);
    EXPECT_EQ(PlayPosition(buffer), 2u);
}

TEST_F(SoundDeviceTest, RejectsDescriptionsItCannotPlay) {
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT expected;
    };
    // The first row is accepted, so the refusals below are not due to the call itself. The row
    // with three channels has a matching block size of 6 and byte rate of 132300, which leaves the
    // channel count at fault. The row with the wrong block size needs 4 bytes a frame for two
    // 16-bit channels but says 2.
    const Case cases[] = {
        {"8-bit stereo", {WAVE_FORMAT_PCM, 2, 11025, 22050, 2, 8, 0}, 4, DS_OK},
        {"not PCM", {3, 1, 22050, 88200, 4, 32, 0}, 100, DSERR_BADFORMAT},
        {"three channels", {WAVE_FORMAT_PCM, 3, 22050, 132300, 6, 16, 0}, 600, DSERR_BADFORMAT},
        {"12-bit samples", {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 12, 0}, 100, DSERR_BADFORMAT},
        {"wrong block size", {WAVE_FORMAT_PCM, 2, 22050, 88200, 2, 16, 0}, 100, DSERR_BADFORMAT},
        {"rate too low", {WAVE_FORMAT_PCM, 1, 99, 198, 2, 16, 0}, 100, DSERR_BADFORMAT},
        {"too small", kMono16, 3, DSERR_INVALIDPARAM},
        {"too large", kMono16, DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
    };
    for (const Case& test : cases) {
        // The description wants a pointer to a format that is not const, and the case is const.
        WAVEFORMATEX format = test.format;
        const DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0, test.bytes, 0, &format};
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        EXPECT_EQ(m_device->CreateSoundBuffer(&description, &buffer, nullptr), test.expected) << test.what;
        Keep(buffer);
    }
    WAVEFORMATEX format = kMono16;
    // The size field tells which structure the caller passes, so one that is a byte off is refused
    // although the rest is valid.
    const DSBUFFERDESC wrongSize{sizeof(DSBUFFERDESC) - 1, 0, 100, 0, &format};
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    EXPECT_EQ(m_device->CreateSoundBuffer(&wrongSize, &buffer, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(m_device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    EXPECT_EQ(m_device->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
}

class PlaySoundTest : public ::testing::Test {
protected:
    // A null name stops what is still playing. This runs while the session exists, since members
    // are destroyed after the body.
    ~PlaySoundTest() override { PlaySound(nullptr, nullptr, 0); }

    platform::test::HeadlessSession m_session;
};

TEST_F(PlaySoundTest, NoStopRefusesWhileASoundPlays) {
    // "SystemHand" lasts 400 ms.
    EXPECT_EQ(PlaySound("SystemHand", nullptr, SND_ALIAS | SND_ASYNC), TRUE);
    EXPECT_EQ(PlaySound("SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC | SND_NOSTOP), FALSE);
    // At 390 of 400 ms the first sound still plays. The refused calls have neither replaced nor
    // lengthened it, so it ends with the next 10.
    m_session.Clock().Advance(390);
    EXPECT_EQ(PlaySound("SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC | SND_NOSTOP), FALSE);
    m_session.Clock().Advance(10);
    EXPECT_EQ(PlaySound("SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC | SND_NOSTOP), TRUE);
    // Without SND_NOSTOP a new sound replaces the one playing.
    EXPECT_EQ(PlaySound("SystemQuestion", nullptr, SND_ALIAS | SND_ASYNC), TRUE);
}

TEST_F(PlaySoundTest, SynchronousSoundReturnsWhenItHasFinished) {
    // The test never advances the clock itself: the synchronous call lets the length of the sound
    // pass on it.
    const std::uint64_t start = GetTickCount64();
    // "SystemDefault" lasts 120 ms.
    EXPECT_EQ(PlaySound("systemdefault", nullptr, SND_ALIAS | SND_SYNC), TRUE);
    EXPECT_EQ(GetTickCount64() - start, 120u);
}

TEST_F(PlaySoundTest, UnknownSoundsPlayTheDefaultUnlessTold) {
    // SND_NODEFAULT turns an unknown name into a failure instead of the default sound.
    EXPECT_EQ(PlaySound("NoSuchAlias", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT), FALSE);
    EXPECT_EQ(PlaySound("/no/such/file.wav", nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT), FALSE);
    // The file flag does not look up aliases.
    EXPECT_EQ(PlaySound("SystemHand", nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT), FALSE);
    // Without that flag the default sound plays and the call succeeds. It has finished on return,
    // so the SND_NOSTOP call that follows finds nothing playing.
    EXPECT_EQ(PlaySound("NoSuchAlias", nullptr, SND_ALIAS | SND_SYNC), TRUE);
    EXPECT_EQ(PlaySound("NoSuchAlias", nullptr, SND_ALIAS | SND_ASYNC | SND_NOSTOP), TRUE);
}

TEST_F(PlaySoundTest, PlaysAWaveFile) {
    // 441 samples of 8-bit mono at 44100 a second: 10 ms.
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 44100, 1, 8, 0};
    const TempDir folder;
    const std::filesystem::path path = folder.Path() / "beep.wav";
    // 0x80 is the middle of the unsigned 8-bit range and so means silence.
    wave_bytes::Write(path, wave_bytes::RiffWave({wave_bytes::FormatChunk(format),
                                                  wave_bytes::Chunk("data", std::vector<BYTE>(441, 0x80))}));
    const std::uint64_t start = GetTickCount64();
    // SND_NODEFAULT makes sure that an unreadable file fails here instead of passing with the
    // default sound.
    EXPECT_EQ(PlaySound(path.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT), TRUE);
    EXPECT_EQ(GetTickCount64() - start, 10u);
}

} // namespace
