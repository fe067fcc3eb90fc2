#pragma once

// The version resource of a module: its fixed part first, then the first translation it names.

#include "platform/base/VersionInfo.h"

#include <memory>

class CModuleVersion : public VS_FIXEDFILEINFO {
public:
    CModuleVersion();
    virtual ~CModuleVersion();

    // Reads the module's version information (null: the program). True when it was found and its
    // fixed part carries the version signature; the translation stays (0, 1252) when none is given.
    bool Read(HMODULE module);

    WORD GetLanguage() const { return m_translation.language; }
    WORD GetCodePage() const { return m_translation.codePage; }

private:
    struct Translation {
        WORD language = 0;
        WORD codePage = 1252;
    };

    std::unique_ptr<BYTE[]> m_versionInfo;
    Translation m_translation;
};
