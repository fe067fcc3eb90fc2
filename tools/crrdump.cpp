// Prints a statistics and recording file: its magic, the counters that are not zero, and the text
// form of every entry. A bug entry's recording is saved into the folder given after the file (the
// current folder without one). Exits with 1 when the file cannot be read to its end.
#include "game/TestFileEntry.h"
#include "game/TestFileStore.h"
#include "game/TestFileStream.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

int Fail(const char* what, int code) {
    std::cerr << "crrdump: " << what << " (reader code " << code << ")\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: crrdump FILE.crr [RECORDING-FOLDER]\n";
        return 2;
    }
    const std::filesystem::path folder =
        argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(".");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(argv[1], "rb"), &std::fclose);
    if (!file) {
        std::cerr << "crrdump: cannot open " << argv[1] << "\n";
        return 1;
    }
    TestFileReader reader(file.get());
    auto header = std::make_unique<TestFileHeader>();
    if (const int code = TestFileStore::ReadHeader(reader, *header); code != TestFileReader::kOk) {
        return Fail("not a whole statistics and recording header", code);
    }
    std::cout << "magic: " << TestFileHeader::kMagic << "\n";
    for (int32_t index = 0; index < TestFileHeader::kCounterCount; ++index) {
        if (const int32_t count = header->counters[static_cast<size_t>(index)]; count != 0) {
            std::cout << "counter " << index << ": " << count << "\n";
        }
    }
    for (;;) {
        std::unique_ptr<TestFileEntry> entry;
        const int code = TestFileStore::ReadEntry(reader, entry);
        if (code != TestFileReader::kOk) {
            return Fail("cut or damaged entry", code);
        }
        if (!entry) {
            break;
        }
        entry->Print(std::cout, folder);
    }
    return 0;
}
