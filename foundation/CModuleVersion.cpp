#include "foundation/CModuleVersion.h"

#include "platform/base/FileSystem.h"

#include <cstring>

CModuleVersion::CModuleVersion() : VS_FIXEDFILEINFO{} {}

CModuleVersion::~CModuleVersion() = default;

bool CModuleVersion::Read(HMODULE module) {
    m_translation.codePage = 1252;
    VS_FIXEDFILEINFO& fixed = *this;
    fixed = VS_FIXEDFILEINFO{};
    char fileName[MAX_PATH];
    if (GetModuleFileName(module, fileName, MAX_PATH) == 0)
        return false;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(fileName, &handle);
    if (size == 0)
        return false;
    m_versionInfo = std::make_unique<BYTE[]>(size);
    if (!GetFileVersionInfo(fileName, handle, size, m_versionInfo.get()))
        return false;
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(m_versionInfo.get(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return false;
    std::memcpy(&fixed, value, sizeof(VS_FIXEDFILEINFO));
    if (VerQueryValue(m_versionInfo.get(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4)
        std::memcpy(&m_translation, value, sizeof m_translation);
    return dwSignature == VS_FFI_SIGNATURE;
}
