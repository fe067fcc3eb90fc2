/*
 * Wraps one DirectSound buffer and fills new ones from wave files. Create and Duplicate both get a
 * raw buffer from the device and pass it to Take, which swaps it in only on success. The playing,
 * locking and setting operations go through Call, which checks that a buffer is held and keeps the
 * result. LoadWaveBuffer chains the steps: load the file, create a buffer of its size, lock, copy,
 * unlock.
 */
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
    // The description takes a non-const format pointer, so it points at a local copy that lives
    // until the call returns.
    WAVEFORMATEX copy = format;
    const DSBUFFERDESC description{
        sizeof(DSBUFFERDESC), flags | DSBCAPS_GETCURRENTPOSITION2,
        static_cast<DWORD>(std::min<std::uint64_t>(bytes, std::numeric_limits<DWORD>::max())), 0, &copy};
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    const HRESULT result = sound.CreateSoundBuffer(description, buffer);
    return Take(sound, result, buffer);
}

bool DirectSoundBuffer::Duplicate(const DirectSoundBuffer& other) {
    // Owner and buffer are set and cleared together, so a null owner also means there is no buffer
    // to duplicate.
    if (!other.m_owner)
        return m_result.Keep(DSERR_UNINITIALIZED);
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    const HRESULT result = other.m_owner->DuplicateSoundBuffer(other.m_buffer, buffer);
    return Take(*other.m_owner, result, buffer);
}

// A failed result leaves the buffer already held in place and usable.
bool DirectSoundBuffer::Take(DirectSound& owner, HRESULT result, LPDIRECTSOUNDBUFFER buffer) {
    if (!m_result.Keep(result))
        return false;
    // Release clears both members, so it must come before the new values are stored.
    Release();
    m_buffer = buffer;
    m_owner = &owner;
    return true;
}

bool DirectSoundBuffer::Release() {
    if (m_buffer)
        m_buffer->Release();
    // Clearing the pointer lets the destructor run after an explicit Release without releasing
    // twice.
    m_buffer = nullptr;
    m_owner = nullptr;
    return true;
}

template <class Operation>
bool DirectSoundBuffer::Call(Operation operation) {
    // The operation runs only with a buffer, so the lambdas below can take it by reference.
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
    // The flag is read here, so SetLooping on a playing buffer counts from the next Play.
    const DWORD flags = m_looping ? DSBPLAY_LOOPING : 0;
    return Call([&](IDirectSoundBuffer& buffer) { return buffer.Play(0, 0, flags); });
}

bool DirectSoundBuffer::Stop() {
    return Call([](IDirectSoundBuffer& buffer) { return buffer.Stop(); });
}

namespace {

// Copies the wave into the whole buffer. A wave whose data does not fill whole sample blocks does
// not fit the buffer made for its blocks and is refused.
bool FillWaveBuffer(DirectSoundBuffer& buffer, WaveSound& wave) {
    LPVOID part1 = nullptr;
    LPVOID part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (!buffer.Lock(0, wave.GetDataSize(), &part1, &bytes1, &part2, &bytes2, 0))
        return false;
    // CopyData gets only the first part's pointer, so that part alone must hold the whole wave;
    // the second part is never written.
    const bool fits = bytes1 >= wave.GetDataSize();
    if (fits)
        wave.CopyData(part1);
    // A successful lock is undone even when the wave is refused.
    buffer.Unlock(part1, bytes1, part2, bytes2);
    return fits;
}

} // namespace

std::unique_ptr<DirectSoundBuffer> LoadWaveBuffer(DirectSound& sound, const std::filesystem::path& path,
                                                  DWORD flags) {
    // Checked first, so a machine without sound does not read the file at all.
    if (!sound.IsCreated())
        return nullptr;
    WaveSound wave;
    if (!wave.Load(path))
        return nullptr;
    auto buffer = std::make_unique<DirectSoundBuffer>();
    if (!buffer->Create(sound, flags, wave.GetSampleCount(), *wave.GetFormat()))
        return nullptr;
    if (!FillWaveBuffer(*buffer, wave)) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}
