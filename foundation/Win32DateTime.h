#pragma once

#include "foundation/KSDateTimeImp.h"

#include <cstdint>
#include <string>

// The platform's date and time conversions: proleptic Gregorian calendar arithmetic in whole
// numbers, independent of the machine's locale, time zone and C library clock. Month names are
// the English abbreviations.
//
// Texts are "01 Jan 1904" (date), "00:00" (time) and "01 Jan 1904 00:00" (date with time). Parsing
// accepts exactly those forms, with a day or hour of one or two digits, month names in any case
// and spaces around and between the fields; it refuses a day the month does not have, an hour
// above 23 and a minute above 59. A text that does not parse gives -1.
class Win32DateTime : public KSDateTimeImp {
public:
    // The one instance, made at static initialisation.
    static Win32DateTime& GetInstance();

    int32_t ToMinutes(const KSDateTimeParts& parts) const override;
    void ToParts(int32_t minutes, KSDateTimeParts& parts) const override;
    void FormatDate(int32_t minutes, std::string& text) const override;
    void FormatTime(int32_t minutes, std::string& text) const override;
    void FormatDateTime(int32_t minutes, std::string& text) const override;
    int32_t ParseDate(const std::string& text) const override;
    int32_t ParseTime(const std::string& text) const override;
    int32_t ParseDateTime(const std::string& text) const override;
    bool IsValidDate(const std::string& text) const override;
    bool IsValidTime(const std::string& text) const override;
    bool IsValidDateTime(const std::string& text) const override;

private:
    Win32DateTime() = default;
};
