/*
 * Reduces a running game to one 64-bit number by serialising it into an archive that hashes the
 * bytes and stores none of them. ComputeScenarioChecksum feeds the archive the random generator's
 * state, the clock and then the objects that ListObjects has put in order. The order of these
 * writes is part of the result, so changing it changes every checksum.
 */
#include "tools/run_scenario/ScenarioChecksum.h"

#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;
// The layout the game writes.
constexpr int32_t kChecksumDataVersion = 48;

// Hashes everything written to it instead of keeping it.
class HashingArchive : public CKepArchive {
public:
    HashingArchive() : CKepArchive(true) {}

    int32_t GetVersion() const override { return kChecksumDataVersion; }
    // The hash carries over from call to call, so only the byte sequence counts, not how it is
    // split into calls.
    void SerializeBytes(void* data, size_t length) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t index = 0; index < length; ++index) {
            m_hash ^= bytes[index];
            m_hash *= kFnvPrime;
        }
    }

    uint64_t GetHash() const { return m_hash; }

private:
    uint64_t m_hash = kFnvOffsetBasis;
};

// The live objects' (object ID, class ID), in ascending object ID.
std::vector<std::pair<int32_t, int32_t>> ListObjects(CKepDatabase& database) {
    std::vector<std::pair<int32_t, int32_t>> objects;
    for (CKepDatabaseIterator entry(database, false); !entry.AtEnd(); entry.Next())
        objects.emplace_back(entry.GetObjectID(), entry.GetClassID());
    // Pairs compare by their first member, so (7, 2) comes before (12, 1); the result does not
    // depend on the iterator's order.
    std::sort(objects.begin(), objects.end());
    return objects;
}
} // namespace

uint64_t ComputeScenarioChecksum(CKepDatabase& scenario) {
    HashingArchive archive;
    int32_t state = KSRandom::GetState();
    archive.SerializeLong(state);
    const ScenScenario* root = ScenScenario::Get();
    // The clock comes from the current scenario, not from the database argument; without one, -1
    // is hashed.
    int32_t clock = root ? root->GetCurrentTime().GetMinutes() : -1;
    archive.SerializeLong(clock);
    for (auto [objectID, classID] : ListObjects(scenario)) {
        archive.SerializeLong(classID);
        archive.SerializeLong(objectID);
        if (CKepPersistent* object = scenario.LoadByID(classID, objectID))
            object->Serialize(archive);
    }
    return archive.GetHash();
}
