/*
 * Provides result codes, tests on their sign and a comparable interface id, usable in constant
 * expressions.
 */
#pragma once

// The result codes and interface ids of the platform's media interfaces: negative results are
// failures.

#include "platform/base/WinTypes.h"

using HRESULT = LONG;

// Positive codes are successes too, so testing for equality with S_OK is stricter than this.
constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

constexpr HRESULT S_OK = 0;
// The cast turns the set top bit into the sign, here -2147467263, which is what makes FAILED true.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    bool operator==(const GUID&) const = default;
};
using LPCGUID = const GUID*;
using REFIID = const GUID&;

struct IUnknown;
using LPUNKNOWN = IUnknown*;
