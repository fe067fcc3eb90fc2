#pragma once

#include "foundation/FileSearch.h"
#include "foundation/KSException.h"
#include "persistence/CKepStorable.h"

#include <array>
#include <cstdint>
#include <string>

// The scenario or saved game a peer names cannot be found here, or a file cannot be read.
class GNNoScenarioFileException : public KSException {
public:
    GNNoScenarioFileException() : KSException("Couldn't find the scenario file") {}
};

// A file's additive checksum: byte i of the sums adds up every file byte whose place in a cycle of
// seventeen is i.
class CRC17 : public CKepStorable {
public:
    static constexpr uint32_t kCycle = 17;

    void Serialize(CKepArchive& archive) override;
    // Sums the file; GNNoScenarioFileException when it cannot be opened.
    void Compute(const std::string& file, uint32_t& size);

    bool operator==(const CRC17& other) const { return sums == other.sums && position == other.position; }

    std::array<uint8_t, kCycle> sums{};
    uint32_t position = 0;
};

// Identifies a scenario or saved game across machines: its title, its path below the program folder
// (backslash-separated, empty when the file lies elsewhere), its length and checksum.
class GNFileSpec : public CKepStorable {
public:
    void Serialize(CKepArchive& archive) override;
    // Describes the file; the current folder is the program folder.
    void Fill(const std::string& file);
    // A local file of the same length and checksum: at the described path when that is a safe path below
    // the current folder, else one of the same name (any letter case) anywhere below it, the first in
    // name order. True with its path.
    bool FindFile(std::string& result) const;

    std::string name;
    std::string path;
    uint32_t size = 0;
    CRC17 checksum;
};

// Accepts a file of the wanted name, ignoring letter case, whose length and checksum are the wanted.
class GNScenarioSearch : public KSFileMatcher {
public:
    explicit GNScenarioSearch(const GNFileSpec& spec) : m_spec(spec) {}

    bool Matches(const std::string& file) const;
    bool IsMatch(const std::string& file) const override { return Matches(file); }

private:
    const GNFileSpec& m_spec;
};

// Whether the file has the length and checksum; false also when it cannot be read.
bool HasContentOf(const std::string& file, const GNFileSpec& spec);
// The path of a spec as a local path below the folder, or empty when the path is absolute, names a
// drive or a parent folder, or leads out of the folder.
std::string SafePathBelow(const std::string& folder, const std::string& specPath);
