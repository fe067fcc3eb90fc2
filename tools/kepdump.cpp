// Prints what a database file holds: its header, meta data, index and the integrity check's
// verdict with the problems it found.
#include "persistence/CKepClassRegistry.h"
#include "persistence/CKepDatabase.h"
#include "persistence/KepTrace.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {
// The last node's number plus one gives the count, as numbering starts at 0: a last node of 9
// means 10 nodes.
void PrintHeader(const std::string& path, const CKepDatabase& database) {
    std::cout << "File: " << path << "\n"
              << "Format version: " << database.GetFormatVersion() << "\n"
              << "Data version: " << database.GetDataVersion() << "\n"
              << "Save counter: " << database.GetSaveCounter() << "\n"
              << "Node data size: " << database.GetNodeDataSize() << "\n"
              << "Node count: " << database.GetLastNode() + 1 << "\n";
}

// Lists the entries in the iterator's order and counts them on the way. A class the registry has
// no name for is still listed, as "unknown", so a file with foreign classes can be read.
void PrintIndex(CKepDatabase& database) {
    const CKepClassRegistry* registry = database.GetRegistry();
    int32_t objects = 0;
    std::cout << "Index:\n";
    for (CKepDatabaseIterator entry(database, false); !entry.AtEnd(); entry.Next(), ++objects) {
        const char* name = registry->GetClassName(entry.GetClassID());
        std::cout << "  class " << entry.GetClassID() << " (" << (name ? name : "unknown") << ")  object "
                  << entry.GetObjectID() << "  first node " << entry.GetEntry().firstNode << "\n";
    }
    std::cout << "Objects: " << objects << "\n"
              << "Free-node pointer: " << database.GetFreeNodePointer() << "\n";
}

// A key with no meta data is passed over without a line.
void PrintMetaData(const CKepDatabase& database, const std::vector<int32_t>& keys) {
    for (int32_t key : keys)
        if (const CKepBlob* blob = database.GetMetaData(key))
            std::cout << "Meta data " << key << ": " << blob->GetSize() << " bytes\n";
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kepdump <database file>\n";
        return 2;
    }
    std::vector<std::string> problems;
    // Set before Open so that the reasons for a failed opening are caught too. The sink holds a
    // reference to problems, which is declared before the database and so outlives it.
    SetKepTraceSink([&problems](const std::string& line) { problems.push_back(line); });
    const std::string path = argv[1];
    CKepDatabase database;
    if (!database.Open(path, CKepDatabase::kReadOnly)) {
        std::cerr << "Cannot open " << path << " as a database file\n";
        for (const std::string& line : problems)
            std::cerr << line;
        return 1;
    }
    PrintHeader(path, database);
    PrintMetaData(database, {CKepDatabase::kIndexKey, 1});
    PrintIndex(database);
    // A database that is no longer open skips the check and counts as failed.
    const bool sound = database.IsOpen() && database.CheckIntegrity();
    // Printed after the check, so the list also holds what the check itself reported. No line end
    // is added here.
    for (const std::string& line : problems)
        std::cout << line;
    std::cout << "Integrity check: " << (sound ? "passed" : "FAILED") << "\n";
    return sound ? 0 : 1;
}
