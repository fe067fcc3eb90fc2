#include "platform/backend/SdlAudioOutput.h"

#include <SDL.h>

namespace platform {

namespace {

constexpr int kChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a started sound is heard at once.
constexpr Uint16 kFramesPerPull = 1024;

void PullFrames(void* source, Uint8* stream, int length) {
    const auto frameCount = static_cast<std::size_t>(length) / (kChannels * sizeof(std::int16_t));
    static_cast<AudioSource*>(source)->Mix(reinterpret_cast<std::int16_t*>(stream), frameCount);
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(AudioSource& source) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kAudioFramesPerSecond);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kFramesPerPull;
    wanted.callback = &PullFrames;
    wanted.userdata = &source;
    // No changes allowed: SDL converts to whatever the device really plays.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::~SdlAudioOutput() {
    // Waits for a pull in progress to end.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace platform
