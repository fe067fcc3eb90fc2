#pragma once

// The version resource of the program's file, with the platform's names. There are no resource
// sections here: the program registers its version record at start, and the version functions answer
// it for the program's own file. Any other file has no version information (ERROR_RESOURCE_TYPE_NOT_FOUND).
//
// The block GetFileVersionInfo copies holds the fixed part and one translation (language, code page);
// VerQueryValue reaches them as "\" and "\VarFileInfo\Translation".

#include "platform/base/WinTypes.h"

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// Makes the record the program file's version resource; a later call replaces it.
void RegisterVersionResource(const VS_FIXEDFILEINFO& fixed, WORD language, WORD codePage);
// Takes the record away again (tests).
void UnregisterVersionResource();

// The size of the file's version block; 0 when it has none. The handle is set to 0.
DWORD GetFileVersionInfoSize(LPCSTR file, DWORD* handle);
// Copies at most size bytes of the block; FALSE when the file has none.
BOOL GetFileVersionInfo(LPCSTR file, DWORD handle, DWORD size, LPVOID data);
// A pointer into a block GetFileVersionInfo filled, for "\" or "\VarFileInfo\Translation", and its
// length; FALSE for other names.
BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* value, UINT* length);
