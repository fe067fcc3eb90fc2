// Writes a small database of text blobs, reopens it and reads every object back: a round trip
// through the database file format.
#include "persistence/CKepBlob.h"
#include "persistence/CKepDatabase.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {
// The order matters: the reading loop expects the first line as object 1, the second as object 2
// and so on.
const std::vector<std::string> kLines = {
    "Corvane Ridge sample database",
    "Blobs of several sizes, so that some objects span more than one node.",
    std::string(300, '='),
    "The end.",
};

// Resize comes before Lock so that the buffer is large enough for the copy. The text is stored
// without a closing null, so its length is known only from the blob's size.
CKepBlob* MakeBlob(const std::string& text) {
    auto* blob = new CKepBlob;
    blob->Resize(static_cast<int32_t>(text.size()));
    std::memcpy(blob->Lock(), text.data(), text.size());
    blob->Unlock();
    return blob;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kepsample <database file>\n";
        return 2;
    }
    const std::string path = argv[1];
    {
        // The inner block destroys the writing database before the file is reopened, so the
        // objects compared below come from a fresh one.
        CKepDatabase database;
        for (const std::string& line : kLines)
            database.Add(MakeBlob(line));
        if (!database.SaveAs(path, 48, 128)) {
            std::cerr << "Cannot write " << path << "\n";
            return 1;
        }
    }
    CKepDatabase database;
    if (!database.Open(path, CKepDatabase::kReadOnly)) {
        std::cerr << "Cannot reopen " << path << "\n";
        return 1;
    }
    for (int32_t id = 1; id <= static_cast<int32_t>(kLines.size()); ++id) {
        auto* blob = static_cast<CKepBlob*>(database.LoadByID(CKepBlob::kClassID, id));
        const std::string& expected = kLines[static_cast<size_t>(id - 1)];
        // The null test must come first, as the blob is read right after it. Comparing whole
        // strings catches a wrong length as well as wrong bytes.
        if (!blob || std::string(reinterpret_cast<const char*>(blob->GetData()),
                                 static_cast<size_t>(blob->GetSize())) != expected) {
            std::cerr << "Object " << id << " did not read back as written\n";
            return 1;
        }
    }
    std::cout << "Wrote and read back " << kLines.size() << " objects in " << path << "\n";
    return 0;
}
