// What a real sound device would hear: the mixer's frames for voices of each kind.

#include "platform/media/SoundMixer.h"
#include "platform/testing/HeadlessSession.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_mixer = platform::SoundMixer::Open(m_session.Backend());
        ASSERT_NE(m_mixer, nullptr);
    }

    static platform::SoundVoice Voice(std::vector<BYTE> samples, WORD channels, WORD bits, DWORD frequency) {
        platform::SoundVoice voice;
        voice.samples = std::make_shared<std::vector<BYTE>>(std::move(samples));
        voice.channels = channels;
        voice.bitsPerSample = bits;
        voice.recordedFrequency = frequency;
        voice.frequency = frequency;
        return voice;
    }
    void Start(platform::SoundVoice& voice) {
        // The guard needs a name to live until the method returns, so that Start runs under it; a
        // temporary would be gone at the end of its own statement.
        const auto hold = m_mixer->Hold();
        m_mixer->Start(voice);
    }
    void Stop(platform::SoundVoice& voice) {
        const auto hold = m_mixer->Hold();
        m_mixer->Stop(voice);
    }
    // Left and right of each frame in turn.
    std::vector<std::int16_t> Mix(std::size_t frameCount) {
        // Filled with -1, so an expected 0 shows that the mixer wrote silence there and did not
        // skip the frame.
        std::vector<std::int16_t> frames(frameCount * 2, -1);
        m_mixer->Mix(frames.data(), frameCount);
        return frames;
    }

    // Declared before the mixer, which is opened on its backend, so the fixture lets go of the
    // mixer first.
    platform::test::HeadlessSession m_session;
    std::shared_ptr<platform::SoundMixer> m_mixer;
};

TEST_F(SoundMixerTest, EightAndSixteenBitVoicesAddUp) {
    // Mono at the output rate: 0xC0 is half of full scale as 8 bits, 0x2000 a quarter as 16 bits.
    platform::SoundVoice eight = Voice({0xC0, 0xC0}, 1, 8, 44100);
    platform::SoundVoice sixteen = Voice({0x00, 0x20, 0x00, 0x20}, 1, 16, 44100);
    Start(eight);
    Start(sixteen);
    // A half and a quarter make 0.75, and 0.75 * 32767 = 24575.25 comes out as 24575 on both
    // sides. Each voice has two samples, so the third frame is silent and both have ended.
    EXPECT_EQ(Mix(3), (std::vector<std::int16_t>{24575, 24575, 24575, 24575, 0, 0}));
    EXPECT_FALSE(eight.playing);
    EXPECT_FALSE(sixteen.playing);
}

TEST_F(SoundMixerTest, StereoKeepsItsSidesAndLoudSoundsClip) {
    platform::SoundVoice stereo = Voice({0xFF, 0x7F, 0x00, 0x80}, 2, 16, 44100);
    platform::SoundVoice again = stereo;
    Start(stereo);
    Start(again);
    // The sums, 65534 on the left and -65536 on the right, stop at the 16-bit limits instead of
    // wrapping round.
    EXPECT_EQ(Mix(1), (std::vector<std::int16_t>{32767, -32768}));
}

TEST_F(SoundMixerTest, HalfTheOutputRateIsDrawnBetweenSamples) {
    platform::SoundVoice voice = Voice({0x80, 0xC0}, 1, 8, 22050);
    Start(voice);
    const std::vector<std::int16_t> frames = Mix(5);
    const std::array<std::int16_t, 5> left = {frames[0], frames[2], frames[4], frames[6], frames[8]};
    // Each sample spans two frames: 0, then halfway to the next (0.25 * 32767 gives 8191), then
    // 0.5 (16383), held for one more frame because no sample follows it.
    EXPECT_EQ(left, (std::array<std::int16_t, 5>{0, 8191, 16383, 16383, 0}));
}

TEST_F(SoundMixerTest, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    platform::SoundVoice voice = Voice({0xFF, 0xFF}, 1, 8, 44100);
    voice.looping = true;
    voice.volume = -600;
    voice.pan = 2000;
    Start(voice);
    // 0xFF is 127 steps above the 8-bit midpoint 0x80, and 32767 * 127 / 128 is the 32511 used
    // below.
    const std::vector<std::int16_t> frames = Mix(1);
    // 127/128 of full scale, -6 dB on the right, -26 dB on the left.
    EXPECT_NEAR(frames[1], 32511 * 0.501187, 1);
    EXPECT_NEAR(frames[0], 32511 * 0.0501187, 1);
    EXPECT_TRUE(voice.playing);
    Stop(voice);
}

} // namespace
