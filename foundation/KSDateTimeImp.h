#pragma once

#include "foundation/KSDateTimeParts.h"
#include "foundation/KSInstallList.h"

#include <cstdint>
#include <string>

// The conversions between game minutes (since 1 January 1904 00:00) and calendar parts and texts.
// One implementation is current for the whole process: each one becomes current when it is
// constructed and hands back to the one it replaced when it is destroyed.
//
// The conversions do not validate: callers test a text with the IsValid... operations before
// converting it.
class KSDateTimeImp {
public:
    virtual ~KSDateTimeImp();

    KSDateTimeImp(const KSDateTimeImp&) = delete;
    KSDateTimeImp& operator=(const KSDateTimeImp&) = delete;

    // The current implementation; the platform's own when no other has been constructed, even
    // during static initialisation.
    static KSDateTimeImp& GetCurrent();

    virtual int32_t ToMinutes(const KSDateTimeParts& parts) const = 0;
    virtual void ToParts(int32_t minutes, KSDateTimeParts& parts) const = 0;
    virtual void FormatDate(int32_t minutes, std::string& text) const = 0;
    virtual void FormatTime(int32_t minutes, std::string& text) const = 0;
    virtual void FormatDateTime(int32_t minutes, std::string& text) const = 0;
    // Minutes since the epoch of a date (at 00:00) or a date with time.
    virtual int32_t ParseDate(const std::string& text) const = 0;
    // Minutes since midnight.
    virtual int32_t ParseTime(const std::string& text) const = 0;
    virtual int32_t ParseDateTime(const std::string& text) const = 0;
    virtual bool IsValidDate(const std::string& text) const = 0;
    virtual bool IsValidTime(const std::string& text) const = 0;
    virtual bool IsValidDateTime(const std::string& text) const = 0;

protected:
    KSDateTimeImp();

private:
    KSInstallList<KSDateTimeImp>::Entry m_installed;
};
