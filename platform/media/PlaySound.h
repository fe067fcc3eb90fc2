#pragma once

// Alert sounds: a system alias ("SystemExclamation", "SystemAsterisk", "SystemHand",
// "SystemQuestion", "SystemDefault") or a .wav file, played once on the back end's audio output.
// SND_ASYNC returns at once; otherwise the call returns when the sound has finished. SND_NOSTOP
// answers FALSE without playing while an earlier sound is still playing; without it a new sound
// replaces the one playing. An unknown alias or file plays the default sound unless SND_NODEFAULT is
// given; the answer is FALSE when nothing could be played. A null sound stops the one playing.

#include "platform/base/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;

BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
