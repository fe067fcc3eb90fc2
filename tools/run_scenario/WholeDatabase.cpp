/*
 * Forces a full read of a database by listing its objects and then loading them one by one,
 * stopping at the first that fails.
 */
#include "tools/run_scenario/WholeDatabase.h"

#include "persistence/CKepDatabase.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

bool LoadEveryObject(CKepDatabase& database, const std::filesystem::path& file, std::string& error) {
    std::vector<std::pair<int32_t, int32_t>> objects;
    for (CKepDatabaseIterator entry(database, false); !entry.AtEnd(); entry.Next())
        objects.emplace_back(entry.GetClassID(), entry.GetObjectID());
    const std::string damaged = file.string() + " is damaged: ";
    for (auto [classID, objectID] : objects) {
        try {
            // A null result and an exception both count as damage; only a loaded object reaches
            // the continue and so avoids the return below.
            if (database.LoadByID(classID, objectID))
                continue;
            error = damaged + "object " + std::to_string(objectID) + " cannot be read";
        } catch (const std::exception& problem) {
            error = damaged + problem.what();
        }
        return false;
    }
    return true;
}
