/*
 * Follows a sound from the bytes of a wave file to a playing buffer. The WaveSoundTest cases write
 * hand-made RIFF data to a temporary file and check what WaveSound keeps of it or refuses.
 * DirectSoundBufferTest builds on that fixture: it creates the shared DirectSound object, sizes a
 * buffer from the loaded format and sample count, and copies the samples in between Lock and
 * Unlock. Playback is timed by the session's clock, which the tests advance themselves instead of
 * waiting.
 */
#include "mapview/WaveSound.h"
#include "mapview/DirectSound.h"
#include "mapview/DirectSoundBuffer.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/WaveFileBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wave_bytes::Chunk;
using wave_bytes::FormatChunk;
using wave_bytes::RiffWave;

// The derived fields must agree: 2 channels × 2 bytes make a block of 4, and 11025 blocks a second
// make 44100 bytes.
constexpr WAVEFORMATEX kStereo16{WAVE_FORMAT_PCM, 2, 11025, 44100, 4, 16, 0};
const std::vector<BYTE> kWaveSamples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

class WaveSoundTest : public ::testing::Test {
protected:
    // Each call overwrites the same file and loads into the same m_sound, so a second call in one
    // test also checks how the earlier contents are replaced.
    bool Load(const std::vector<BYTE>& bytes) {
        const auto path = m_folder.Path() / "sound.wav";
        wave_bytes::Write(path, bytes);
        return m_sound.Load(path);
    }

    TempDir m_folder;
    WaveSound m_sound;
};

TEST_F(WaveSoundTest, LoadsFormatAndSamples) {
    ASSERT_TRUE(Load(RiffWave({FormatChunk(kStereo16), Chunk("data", kWaveSamples)})));
    const WAVEFORMATEX& format = *m_sound.GetFormat();
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 11025u);
    EXPECT_EQ(format.nAvgBytesPerSec, 44100u);
    EXPECT_EQ(format.nBlockAlign, 4);
    EXPECT_EQ(format.wBitsPerSample, 16);
    EXPECT_EQ(m_sound.GetDataSize(), 12u);
    // 12 bytes in blocks of 4 make 3 samples; one sample covers both channels.
    EXPECT_EQ(m_sound.GetSampleCount(), 3u);
    std::vector<BYTE> copy(12);
    // CopyData is passed no size, so the target must have room for GetDataSize() bytes.
    EXPECT_EQ(m_sound.CopyData(copy.data()), 12u);
    EXPECT_EQ(copy, kWaveSamples);
}

TEST_F(WaveSoundTest, ChunksMayComeInAnyOrderAndOnlyTheFirstOfEachCounts) {
    // An odd-sized chunk first: the walk must step over its pad byte.
    ASSERT_TRUE(Load(RiffWave({Chunk("LIST", {'a', 'b', 'c'}), Chunk("data", kWaveSamples),
                               FormatChunk(kStereo16), FormatChunk(kStereo16, 12), Chunk("data", {9, 9})})));
    // The size is that of the first data chunk, not the later one of 2 bytes. The second format
    // chunk is too short to be accepted alone, so the successful load shows that it was passed
    // over.
    EXPECT_EQ(m_sound.GetDataSize(), 12u);
    EXPECT_EQ(m_sound.GetFormat()->nChannels, 2);
}

TEST_F(WaveSoundTest, FourteenByteFormatIsEnough) {
    // Without its sample size the format counts one byte a channel.
    ASSERT_TRUE(Load(RiffWave({FormatChunk(kStereo16, 14), Chunk("data", kWaveSamples)})));
    EXPECT_EQ(m_sound.GetFormat()->wBitsPerSample, 0);
    // 12 bytes / (2 channels × 1 byte) = 6. The block size of 4 in the format would have given 3,
    // so the count does not come from it.
    EXPECT_EQ(m_sound.GetSampleCount(), 6u);
}

TEST_F(WaveSoundTest, SampleCountIgnoresAPartialBlockAndAFormatWithoutChannels) {
    ASSERT_TRUE(Load(RiffWave({FormatChunk(kStereo16), Chunk("data", {1, 2, 3, 4, 5, 6})})));
    // Six bytes hold one block of 4; the 2 left over are not counted.
    EXPECT_EQ(m_sound.GetSampleCount(), 1u);
    WAVEFORMATEX noChannels = kStereo16;
    // A format without channels still loads, but its count must be 0 and not a division by zero.
    noChannels.nChannels = 0;
    ASSERT_TRUE(Load(RiffWave({FormatChunk(noChannels), Chunk("data", kWaveSamples)})));
    EXPECT_EQ(m_sound.GetSampleCount(), 0u);
}

TEST_F(WaveSoundTest, DamagedFilesAreRejected) {
    const std::vector<BYTE> format = FormatChunk(kStereo16);
    const std::vector<BYTE> data = Chunk("data", kWaveSamples);
    const std::vector<BYTE> valid = RiffWave({format, data});
    std::vector<BYTE> notWave = valid;
    // Byte 8 is the first letter of "WAVE", after "RIFF" and the four-byte size.
    notWave[8] = 'X';
    std::vector<BYTE> truncated = valid;
    // The sizes in the headers stay as they were, so the data chunk now claims one byte more than
    // the file has.
    truncated.resize(truncated.size() - 1);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    // The huge sizes probe the bounds checks: 0xFFFFFFF0 added to an offset of 0x20 in 32 bits
    // wraps round to 0x10 and would look small. In the case whose RIFF size ends early, 4 bytes
    // for "WAVE" plus the format chunk leave the data present but outside the RIFF chunk.
    const Case cases[] = {
        {"empty", {}},
        {"header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0}},
        {"not WAVE", notWave},
        {"12-byte format", RiffWave({FormatChunk(kStereo16, 12), data})},
        {"no data chunk", RiffWave({format, Chunk("LIST", {1, 2})})},
        {"no format chunk", RiffWave({data})},
        {"data cut short", truncated},
        {"data larger than the file", RiffWave({format, Chunk("data", kWaveSamples, 0xFFFFFFF0)})},
        {"skipped chunk larger than the file", RiffWave({Chunk("LIST", {1, 2}, 0x7FFFFFFF), format, data})},
        {"RIFF size ends before the data", RiffWave({format, data}, 4 + static_cast<DWORD>(format.size()))},
        {"RIFF size beyond the file", RiffWave({format}, 0xFFFFFFF0)},
    };
    for (const Case& test : cases)
        EXPECT_FALSE(Load(test.bytes)) << test.what;
    EXPECT_FALSE(m_sound.Load(m_folder.Path() / "missing.wav"));
}

TEST_F(WaveSoundTest, FailedLoadLeavesTheSoundEmpty) {
    ASSERT_TRUE(Load(RiffWave({FormatChunk(kStereo16), Chunk("data", kWaveSamples)})));
    // The good load before this one matters: a failure must also clear what was loaded earlier.
    ASSERT_FALSE(Load(RiffWave({FormatChunk(kStereo16)})));
    EXPECT_EQ(m_sound.GetFormat(), nullptr);
    EXPECT_EQ(m_sound.GetDataSize(), 0u);
    EXPECT_EQ(m_sound.GetSampleCount(), 0u);
    // With nothing loaded there is nothing to write, so even a null target is accepted.
    EXPECT_EQ(m_sound.CopyData(nullptr), 0u);
}

class DirectSoundBufferTest : public WaveSoundTest {
protected:
    // Runs after m_session has been constructed. A failed assertion here keeps the test body from
    // running.
    void SetUp() override { ASSERT_TRUE(DirectSound::Instance().Create()); }

    // The way every caller fills a buffer from a wave.
    bool Fill(DirectSoundBuffer& buffer, DWORD flags) {
        // GetFormat() is null until a load succeeds, so the wave must be loaded before Fill is
        // called.
        if (!buffer.Create(DirectSound::Instance(), flags, m_sound.GetSampleCount(), *m_sound.GetFormat()))
            return false;
        LPVOID part1 = nullptr;
        LPVOID part2 = nullptr;
        DWORD bytes1 = 0;
        DWORD bytes2 = 0;
        // Locking from 0 for the full length cannot wrap round the buffer's end, so the first part
        // holds everything and only it is filled. The checks are EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(buffer.Lock(0, m_sound.GetDataSize(), &part1, &bytes1, &part2, &bytes2, 0));
        EXPECT_EQ(bytes1, m_sound.GetDataSize());
        m_sound.CopyData(part1);
        return buffer.Unlock(part1, bytes1, part2, bytes2);
    }
    static DWORD Status(DirectSoundBuffer& buffer) {
        // Starts at a value that is neither stopped nor playing, so a status that was never
        // written cannot pass for 0.
        DWORD status = 0xFFFF;
        EXPECT_TRUE(buffer.GetStatus(status));
        return status;
    }

    platform::test::HeadlessSession m_session;
};

TEST_F(DirectSoundBufferTest, PlaysALoadedSoundOnceAndLooping) {
    // One second.
    ASSERT_TRUE(Load(RiffWave({FormatChunk(kStereo16), Chunk("data", std::vector<BYTE>(44100))})));
    DirectSoundBuffer buffer;
    ASSERT_TRUE(
        Fill(buffer, DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS));
    EXPECT_TRUE(DirectSound::Instance().SetCooperativeLevel(nullptr, DSSCL_NORMAL));

    // Volume is in hundredths of a decibel, so -1000 is 10 dB down; it needs the
    // DSBCAPS_CTRLVOLUME flag given above.
    ASSERT_TRUE(buffer.Stop() && buffer.SetVolume(-1000) && buffer.SetCurrentPosition(0) && buffer.Play());
    m_session.Clock().Advance(990);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    m_session.Clock().Advance(10);
    EXPECT_EQ(Status(buffer), 0u);

    buffer.SetLooping(true);
    ASSERT_TRUE(buffer.Play());
    // This is the moment at which the single play had ended, so still playing proves the loop.
    m_session.Clock().Advance(1000);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_TRUE(buffer.Release());
    EXPECT_FALSE(buffer.Play());
}

TEST_F(DirectSoundBufferTest, SizesTheBufferBySampleCountAndBlockSize) {
    DirectSoundBuffer buffer;
    ASSERT_TRUE(buffer.Create(DirectSound::Instance(), 0, 7, kStereo16));
    LPVOID whole = nullptr;
    DWORD bytes = 0;
    // DSBLOCK_ENTIREBUFFER makes the byte count of 0 irrelevant, and the whole buffer never needs
    // a second part. 7 samples × 4 bytes give the 28 below.
    ASSERT_TRUE(buffer.Lock(0, 0, &whole, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
    EXPECT_EQ(bytes, 28u);
}

TEST_F(DirectSoundBufferTest, EachOperationKeepsItsResult) {
    DirectSoundBuffer empty;
    EXPECT_FALSE(empty.Play());
    EXPECT_EQ(empty.GetResult().GetCode(), DSERR_UNINITIALIZED);
    DirectSoundBuffer orphan;
    // The error is kept by the object that was asked to duplicate, not only by its empty source.
    EXPECT_FALSE(orphan.Duplicate(empty));
    EXPECT_EQ(orphan.GetResult().GetCode(), DSERR_UNINITIALIZED);

    DirectSoundBuffer buffer;
    WAVEFORMATEX twelveBits = kStereo16;
    twelveBits.wBitsPerSample = 12;
    EXPECT_FALSE(buffer.Create(DirectSound::Instance(), 0, 100, twelveBits));
    EXPECT_EQ(buffer.GetResult().GetCode(), DSERR_BADFORMAT);
    // 0x40000000 samples × 4 bytes is exactly 2^32, which would wrap to a size of 0 in 32 bits.
    EXPECT_FALSE(buffer.Create(DirectSound::Instance(), 0, 0x40000000, kStereo16));
    EXPECT_EQ(buffer.GetResult().GetCode(), DSERR_INVALIDPARAM);

    // The same object can be created after failed attempts, and success replaces the stored error.
    ASSERT_TRUE(buffer.Create(DirectSound::Instance(), 0, 100, kStereo16));
    EXPECT_TRUE(buffer.GetResult().Succeeded());
    DWORD frequency = 0;
    // The buffer was created with flags of 0, so it has no frequency control.
    EXPECT_FALSE(buffer.GetFrequency(frequency));
    EXPECT_EQ(buffer.GetResult().GetCode(), DSERR_CONTROLUNAVAIL);
    // 100 samples × 4 bytes make 400, one past the last valid offset; 396 is the start of the last
    // block.
    EXPECT_FALSE(buffer.SetCurrentPosition(400));
    EXPECT_EQ(buffer.GetResult().GetCode(), DSERR_INVALIDPARAM);
    EXPECT_TRUE(buffer.SetCurrentPosition(396));
    EXPECT_EQ(buffer.GetResult().GetCode(), DS_OK);
}

TEST_F(DirectSoundBufferTest, DuplicatePlaysOnItsOwn) {
    DirectSoundBuffer original;
    ASSERT_TRUE(original.Create(DirectSound::Instance(), DSBCAPS_CTRLFREQUENCY, 1102, kStereo16));
    DirectSoundBuffer duplicate;
    ASSERT_TRUE(duplicate.Duplicate(original));
    ASSERT_TRUE(duplicate.SetFrequency(22050));
    DWORD frequency = 0;
    original.GetFrequency(frequency);
    EXPECT_EQ(frequency, 11025u);
    ASSERT_TRUE(duplicate.Play());
    EXPECT_EQ(Status(original), 0u);
    // 1102 samples at 22050 a second last just under 50 ms.
    m_session.Clock().Advance(49);
    EXPECT_EQ(Status(duplicate), DSBSTATUS_PLAYING);
    m_session.Clock().Advance(1);
    // At the original's 11025 a second it would last about 100 ms, so stopping here shows that the
    // new rate is in force.
    EXPECT_EQ(Status(duplicate), 0u);
}

} // namespace
