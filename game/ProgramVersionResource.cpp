/*
 * Packs the program's version into a Windows version record and registers it, with the product
 * version equal to the file version.
 */
#include "game/ProgramVersionResource.h"

#include "game/ScenarioVersion.h"
#include "platform/base/VersionInfo.h"

void RegisterProgramVersionResource() {
    const ProgramVersion version;
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    // Major goes in the high 16 bits and minor in the low: 1.2 becomes 0x00010002.
    fixed.dwFileVersionMS = DWORD(version.major) << 16 | DWORD(version.minor);
    fixed.dwFileVersionLS = DWORD(version.build);
    fixed.dwProductVersionMS = fixed.dwFileVersionMS;
    fixed.dwProductVersionLS = fixed.dwFileVersionLS;
    RegisterVersionResource(fixed, 0x0409, 1252);
}
