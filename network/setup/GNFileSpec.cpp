/*
 * Describes a scenario or saved game so that another machine can find its own copy. Fill makes the
 * description, Serialize carries it, and FindFile tries the described path first and then a search
 * by title. Either way a file counts only once HasContentOf has summed it whole and found length
 * and checksum equal.
 */
#include "network/setup/GNFileSpec.h"

#include "foundation/PathUtilities.h"
#include "persistence/CKepArchive.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Large reads: the sums are the same as those of small ones, byte after byte.
constexpr size_t kChecksumBlock = 1 << 16;

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    // Equal sizes are tested first because std::equal would otherwise read past the end of a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string FileTitleOf(const std::string& file) {
    std::string title = file;
    if (!ReadModuleVersionText(title))
        title = std::filesystem::path(file).filename().string();
    return title;
}

std::string WithBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool HasDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':';
}

} // namespace

void CRC17::Serialize(CKepArchive& archive) {
    archive.SerializeBytes(sums.data(), sums.size());
    archive.SerializeLong(position);
}

void CRC17::Compute(const std::string& file, uint32_t& size) {
    sums.fill(0);
    position = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw GNNoScenarioFileException();
    std::vector<char> block(kChecksumBlock);
    uint32_t total = 0;
    // The last short read ends the loop, but its bytes are still counted through gcount: 70000
    // bytes come as 65536 and then 4464.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<size_t>(in.gcount());
        for (size_t at = 0; at < count; ++at) {
            // Each sum wraps at 256, so 250 plus 10 leaves 4. Bytes 0 and 17 of a file share
            // sums[0], and a file of 20 bytes ends with position 3.
            sums[position] = static_cast<uint8_t>(sums[position] + static_cast<uint8_t>(block[at]));
            position = position == kCycle - 1 ? 0 : position + 1;
        }
        total += static_cast<uint32_t>(count);
    }
    size = total;
}

void GNFileSpec::Serialize(CKepArchive& archive) {
    archive.SerializeString(name);
    archive.SerializeString(path);
    archive.SerializeLong(size);
    checksum.Serialize(archive);
}

void GNFileSpec::Fill(const std::string& file) {
    name = FileTitleOf(file);
    std::string relative = std::filesystem::absolute(file).lexically_normal().string();
    path = MakeRelativeToCurrentDirectory(relative) ? WithBackslashes(relative) : std::string();
    checksum.Compute(file, size);
}

bool HasContentOf(const std::string& file, const GNFileSpec& spec) {
    CRC17 local;
    uint32_t localSize = 0;
    try {
        local.Compute(file, localSize);
    } catch (const GNNoScenarioFileException&) {
        return false;
    }
    return localSize == spec.size && local == spec.checksum;
}

std::string SafePathBelow(const std::string& folder, const std::string& specPath) {
    std::string forward = specPath;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    const std::filesystem::path relative(forward);
    if (forward.empty() || HasDrive(forward) || relative.has_root_path())
        return {};
    // A parent step is refused wherever it stands, even in a/../b, which would end inside the
    // folder.
    for (const auto& part : relative)
        if (part == "..")
            return {};
    // A link inside the folder may still lead out of it.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    const std::filesystem::path joined = std::filesystem::weakly_canonical(base / relative, error);
    if (error)
        return {};
    // The paths are compared part by part, not as text, so a folder games2 does not pass as lying
    // below games.
    const auto ends = std::mismatch(base.begin(), base.end(), joined.begin(), joined.end());
    return ends.first == base.end() ? joined.string() : std::string();
}

bool GNFileSpec::FindFile(std::string& result) const {
    const std::string local = SafePathBelow(std::filesystem::current_path().string(), path);
    std::error_code error;
    // The cheap tests come first, as HasContentOf reads the whole file. A path of "." gets through
    // SafePathBelow as the folder itself and is turned away by is_regular_file.
    if (!local.empty() && std::filesystem::is_regular_file(local, error) && HasContentOf(local, *this)) {
        result = local;
        return true;
    }
    return ::FindFile(result, GNScenarioSearch(*this));
}

bool GNScenarioSearch::Matches(const std::string& file) const {
    // Titles are compared first, so only files of the wanted name are read through.
    return SameTextIgnoringCase(FileTitleOf(file), m_spec.name) && HasContentOf(file, m_spec);
}
