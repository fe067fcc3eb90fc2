/*
 * Sums the playing voices into interleaved 16-bit stereo. Buffers start, stop and change voices
 * under the mutex that Mix and Advance also take. The list holds bare pointers to voices inside
 * the buffers, so a voice has to be dropped before its buffer goes.
 */
#include "platform/media/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Hundredths of a decibel (at most 0) as a factor on the amplitude.
float Gain(LONG attenuation) {
    // -2000 gives a factor of 0.1; -10000 gives 0.00001, which takes even a full-scale sample
    // below 1, so it ends as 0.
    return std::pow(10.0f, static_cast<float>(attenuation) / 2000.0f);
}

std::int16_t ToSample(float mixed) {
    // Several loud voices can add up past full scale; they are held at the limit instead of
    // wrapping round.
    return static_cast<std::int16_t>(std::clamp(mixed * 32767.0f, -32768.0f, 32767.0f));
}

} // namespace

std::shared_ptr<SoundMixer> SoundMixer::Open(Backend& backend) {
    std::shared_ptr<SoundMixer> mixer(new SoundMixer);
    mixer->m_output = backend.OpenAudio(*mixer);
    return mixer->m_output ? mixer : nullptr;
}

std::unique_lock<std::mutex> SoundMixer::Hold() {
    // Updated before locking: Mix and Advance take the same mutex, so an update reaching them with
    // it held would deadlock.
    m_output->Update();
    return std::unique_lock(m_mutex);
}

void SoundMixer::Start(SoundVoice& voice) {
    voice.playing = true;
    // A voice listed twice would be mixed twice and move on at double speed.
    if (std::find(m_playing.begin(), m_playing.end(), &voice) == m_playing.end())
        m_playing.push_back(&voice);
}

void SoundMixer::Stop(SoundVoice& voice) {
    voice.playing = false;
    std::erase(m_playing, &voice);
}

void SoundMixer::Drop(SoundVoice& voice) {
    std::lock_guard lock(m_mutex);
    Stop(voice);
}

void SoundMixer::Mix(std::int16_t* frames, std::size_t frameCount) {
    std::lock_guard lock(m_mutex);
    m_mixed.assign(frameCount * 2, 0.0f);
    for (SoundVoice* voice : m_playing) {
        // Pan takes off the side away from it.
        const float left = Gain(voice->volume - std::max<LONG>(0, voice->pan));
        const float right = Gain(voice->volume - std::max<LONG>(0, -voice->pan));
        // A voice can end partway through the block; the frames after that get nothing from it.
        for (std::size_t frame = 0; frame < frameCount && voice->playing; ++frame) {
            m_mixed[frame * 2] += voice->Sample(0) * left;
            m_mixed[frame * 2 + 1] += voice->Sample(1) * right;
            voice->MoveOn(1, kAudioFramesPerSecond);
        }
    }
    std::transform(m_mixed.begin(), m_mixed.end(), frames, &ToSample);
    // Finished voices go only after the loop, since erasing during it would upset the iteration.
    ForgetFinished();
}

void SoundMixer::Advance(std::size_t frameCount) {
    std::lock_guard lock(m_mutex);
    for (SoundVoice* voice : m_playing)
        voice->MoveOn(frameCount, kAudioFramesPerSecond);
    ForgetFinished();
}

void SoundMixer::ForgetFinished() {
    std::erase_if(m_playing, [](const SoundVoice* voice) { return !voice->playing; });
}

} // namespace platform
