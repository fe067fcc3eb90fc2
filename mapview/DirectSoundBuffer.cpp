#include "mapview/DirectSoundBuffer.h"

#include "mapview/DirectSound.h"
#include "mapview/WaveSound.h"

#include <algorithm>
#include <cstdint>
#include <limits>

DirectSoundBuffer::~DirectSoundBuffer() {
    Release();
}

bool DirectSoundBuffer::Create(DirectSound& sound, DWORD flags, DWORD sampleCount,
                               const WAVEFORMATEX& format) {
    // A size beyond 32 bits stays too large for the device rather than wrapping to a small one.
    const std::uint64_t bytes = std::uint64_t{sampleCount} * WaveBlockSize(format);
    WAVEFORMATEX copy = format;
    const DSBUFFERDESC description{
        sizeof(DSBUFFERDESC), flags | DSBCAPS_GETCURRENTPOSITION2,
        static_cast<DWORD>(std::min<std::uint64_t>(bytes, std::numeric_limits<DWORD>::max())), 0, &copy};
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    const HRESULT result = sound.CreateSoundBuffer(description, buffer);
    return Take(sound, result, buffer);
}

bool DirectSoundBuffer::Duplicate(const DirectSoundBuffer& other) {
    if (!other.m_owner)
        return m_result.Keep(DSERR_UNINITIALIZED);
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    const HRESULT result = other.m_owner->DuplicateSoundBuffer(other.m_buffer, buffer);
    return Take(*other.m_owner, result, buffer);
}

bool DirectSoundBuffer::Take(DirectSound& owner, HRESULT result, LPDIRECTSOUNDBUFFER buffer) {
    if (!m_result.Keep(result))
        return false;
    Release();
    m_buffer = buffer;
    m_owner = &owner;
    return true;
}

bool DirectSoundBuffer::Release() {
    if (m_buffer)
        m_buffer->Release();
    m_buffer = nullptr;
    m_owner = nullptr;
    return true;
}

template <class Operation>
bool DirectSoundBuffer::Call(Operation operation) {
    return m_result.Keep(m_buffer ? operation(*m_buffer) : DSERR_UNINITIALIZED);
}

bool DirectSoundBuffer::GetStatus(DWORD& status) {
    return Call([&](IDirectSoundBuffer& buffer) { return buffer.GetStatus(&status); });
}

bool DirectSoundBuffer::GetFrequency(DWORD& frequency) {
    return Call([&](IDirectSoundBuffer& buffer) { return buffer.GetFrequency(&frequency); });
}

bool DirectSoundBuffer::SetFrequency(DWORD frequency) {
    return Call([&](IDirectSoundBuffer& buffer) { return buffer.SetFrequency(frequency); });
}

bool DirectSoundBuffer::SetVolume(LONG volume) {
    return Call([&](IDirectSoundBuffer& buffer) { return buffer.SetVolume(volume); });
}

bool DirectSoundBuffer::SetCurrentPosition(DWORD offset) {
    return Call([&](IDirectSoundBuffer& buffer) { return buffer.SetCurrentPosition(offset); });
}

bool DirectSoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                             DWORD* bytes2, DWORD flags) {
    return Call([&](IDirectSoundBuffer& buffer) {
        return buffer.Lock(offset, bytes, part1, bytes1, part2, bytes2, flags);
    });
}

bool DirectSoundBuffer::Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) {
    return Call([&](IDirectSoundBuffer& buffer) { return buffer.Unlock(part1, bytes1, part2, bytes2); });
}

bool DirectSoundBuffer::Play() {
    const DWORD flags = m_looping ? DSBPLAY_LOOPING : 0;
    return Call([&](IDirectSoundBuffer& buffer) { return buffer.Play(0, 0, flags); });
}

bool DirectSoundBuffer::Stop() {
    return Call([](IDirectSoundBuffer& buffer) { return buffer.Stop(); });
}
