/*
 * Puts the sound buffer interface over one voice in the mixer. Calls that read or change the
 * voice's playing state first take the mixer's hold, which brings the voices up to the present and
 * keeps the output from pulling meanwhile. Lock hands out pointers straight into the samples, so
 * what is written there is heard from the duplicates too.
 */
#include "platform/media/SoundBuffer.h"

#include <algorithm>
#include <cstdint>

namespace platform {

SoundBuffer::SoundBuffer(std::shared_ptr<SoundMixer> mixer, DWORD flags, SoundVoice voice)
    : m_mixer(std::move(mixer)), m_flags(flags), m_voice(std::move(voice)) {}

SoundBuffer::~SoundBuffer() {
    // The mixer lists playing voices by address, so this one must leave before the member is
    // destroyed. Drop locks the mixer itself; calling it with the hold taken would deadlock.
    m_mixer->Drop(m_voice);
}

SoundBuffer* SoundBuffer::Duplicate() {
    const auto hold = m_mixer->Hold();
    SoundVoice voice = m_voice;
    // The copy is not in the mixer's list; left marked as playing, it would report a sound that
    // nobody hears.
    voice.playing = false;
    voice.position = 0;
    return new SoundBuffer(m_mixer, m_flags, std::move(voice));
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
    if (!playCursor && !writeCursor)
        return DSERR_INVALIDPARAM;
    const auto hold = m_mixer->Hold();
    // Nothing is mixed ahead of the play cursor, so the write cursor is the play cursor.
    for (DWORD* cursor : {playCursor, writeCursor})
        if (cursor)
            *cursor = m_voice.ByteOffset();
    return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* frequency) {
    if (!frequency)
        return DSERR_INVALIDPARAM;
    if (!Controls(DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    const auto hold = m_mixer->Hold();
    *frequency = m_voice.frequency;
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
    if (!status)
        return DSERR_INVALIDPARAM;
    const auto hold = m_mixer->Hold();
    *status = m_voice.playing ? DSBSTATUS_PLAYING | (m_voice.looping ? DSBSTATUS_LOOPING : 0) : 0;
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                          DWORD* bytes2, DWORD flags) {
    // Only the length is replaced. The offset still counts, so an entire lock from the middle
    // wraps round to the start.
    if (flags & DSBLOCK_ENTIREBUFFER)
        bytes = Size();
    if (!part1 || !bytes1 || offset >= Size() || bytes == 0 || bytes > Size())
        return DSERR_INVALIDPARAM;
    // In a buffer of 1000 bytes, 300 bytes from offset 800 give a first part of 200 and a second
    // of 100 at the start.
    const DWORD first = std::min(bytes, Size() - offset);
    const DWORD second = bytes - first;
    // A span that wraps is refused, with nothing written, when the caller has no room for the
    // second part.
    if (second > 0 && (!part2 || !bytes2))
        return DSERR_INVALIDPARAM;
    BYTE* samples = m_voice.samples->data();
    *part1 = samples + offset;
    *bytes1 = first;
    if (part2 && bytes2) {
        *part2 = second > 0 ? samples : nullptr;
        *bytes2 = second;
    }
    return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD, DWORD, DWORD flags) {
    const auto hold = m_mixer->Hold();
    m_voice.looping = (flags & DSBPLAY_LOOPING) != 0;
    m_mixer->Start(m_voice);
    return DS_OK;
}

// With 4-byte frames, 10 bytes hold 2 whole frames: offset 7 passes (7 / 4 = 1) and offset 8 is
// refused (8 / 4 = 2).
HRESULT SoundBuffer::SetCurrentPosition(DWORD offset) {
    // Bytes after the last whole frame hold no sample the mixer could read.
    if (offset / m_voice.BlockAlign() >= m_voice.FrameCount())
        return DSERR_INVALIDPARAM;
    const auto hold = m_mixer->Hold();
    m_voice.SeekByte(offset);
    return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
    if (!Controls(DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL is 0, below the minimum, so it has to be let past the range check.
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
        return DSERR_INVALIDPARAM;
    const auto hold = m_mixer->Hold();
    m_voice.frequency = frequency == DSBFREQUENCY_ORIGINAL ? m_voice.recordedFrequency : frequency;
    return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
    if (!Controls(DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    const auto hold = m_mixer->Hold();
    m_voice.pan = pan;
    return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
    if (!Controls(DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    const auto hold = m_mixer->Hold();
    m_voice.volume = volume;
    return DS_OK;
}

HRESULT SoundBuffer::Stop() {
    // The hold moves the voice on to the present first, so the position kept is the one at the
    // moment of stopping.
    const auto hold = m_mixer->Hold();
    m_mixer->Stop(m_voice);
    return DS_OK;
}

// There is nothing to copy back, so this only checks the spans. A null first part fails; a null
// second part is skipped along with its size.
HRESULT SoundBuffer::Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) {
    // A second part always starts at the start of the samples.
    if (!Holds(part1, bytes1) || (part2 && (part2 != m_voice.samples->data() || !Holds(part2, bytes2))))
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

bool SoundBuffer::Holds(LPCVOID part, DWORD bytes) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(m_voice.samples->data());
    const auto first = reinterpret_cast<std::uintptr_t>(part);
    // The order keeps the unsigned arithmetic from wrapping: each subtraction runs only once the
    // test before it has shown that it cannot go below zero. In 1000 bytes, a part at 800 may have
    // at most 200.
    return first >= begin && first - begin < Size() && bytes <= Size() - (first - begin);
}

} // namespace platform
