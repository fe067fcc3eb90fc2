#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CKepDatabase;

// A program version {major, minor, build}; only builds are ever compared.
struct ProgramVersion {
    int32_t major = 1;
    int32_t minor = 2;
    int32_t build = 46;

    // This program.
    ProgramVersion() = default;
    ProgramVersion(int32_t majorNumber, int32_t minorNumber, int32_t buildNumber)
        : major(majorNumber), minor(minorNumber), build(buildNumber) {}

    // "1.2.46".
    std::string Format() const;
};

// The version header a scenario database keeps as its meta-data blob under kMetaDataKey: which
// program may play it and which wrote it.
class ScenarioVersion {
public:
    static constexpr int32_t kMetaDataKey = 1;
    static constexpr int32_t kPlayableFlag = 1;
    // The oldest writer this program plays, and the first build it cannot.
    static constexpr int32_t kOldestWriterBuild = 41;
    static constexpr int32_t kFirstUnplayableBuild = 47;
    static constexpr int32_t kMaxTextLength = 1048576;

    int32_t headerFormat = 2;
    ProgramVersion required{1, 0, 41};
    ProgramVersion writer;
    int32_t flags = kPlayableFlag;
    std::string firstText;
    std::string secondText;
    int32_t value = 0;
    // Only with header format 2 or more.
    std::vector<std::string> texts;

    // Reads the header of the database; false when it is missing, cut short, or names a length or
    // count that the bytes left cannot hold.
    bool CheckPlayable(CKepDatabase& database);
    bool Read(const uint8_t* bytes, size_t size);
    std::vector<uint8_t> ToBytes() const;
    // Stores the header in the database, written at its next save.
    void Write(CKepDatabase& database) const;

    // True when this program may play the scenario; otherwise false with the message why.
    bool IsPlayable(std::string& message) const;
};
