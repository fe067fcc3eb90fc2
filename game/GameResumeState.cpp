#include "game/GameResumeState.h"

#include "game/DatabaseObjects.h"
#include "game/GameWireArchive.h"
#include "persistence/CKepBlob.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"

#include <cstring>
#include <sstream>
#include <string>

namespace {

void SerializeGrid(CKepArchive& archive, ScenSideIntel& grid) {
    const size_t cells = static_cast<size_t>(grid.GetWidth()) * static_cast<size_t>(grid.GetHeight());
    for (int32_t layer = 0; layer < ScenSideIntel::kLayerCount; ++layer) {
        uint16_t* values = grid.GetLayer(layer);
        for (size_t cell = 0; values && cell < cells; ++cell) {
            archive.SerializeShort(values[cell]);
        }
    }
}

// The grids keep the sizes the map gives them when the game begins, so only their values travel.
void SerializeState(CKepArchive& archive, CKepDatabase& database) {
    for (ScenSide* side : ObjectsOf<ScenSide>(database)) {
        SerializeGrid(archive, side->GetPlannerIntel());
        SerializeGrid(archive, side->GetWorkIntel());
    }
    for (ScenRealForce* force : ObjectsOf<ScenRealForce>(database)) {
        force->GetVisibleThreats().SerializeState(archive);
    }
}

// Back to the state a scenario starts with: empty grids, and lists as a new force has them.
void Clear(CKepDatabase& database) {
    for (ScenSide* side : ObjectsOf<ScenSide>(database)) {
        side->GetPlannerIntel().Clear();
        side->GetWorkIntel().Clear();
    }
    for (ScenRealForce* force : ObjectsOf<ScenRealForce>(database)) {
        ScenVisibleThreats fresh(*force);
        std::stringstream bytes;
        GameWireWriteArchive out(bytes, &database);
        fresh.SerializeState(out);
        GameWireReadArchive in(bytes, &database);
        force->GetVisibleThreats().SerializeState(in);
    }
}

// When each task's route last measured its path under the enemy: it measures it again some
// minutes later, so a resumed game must know when, or it would measure at other minutes than the
// uninterrupted one.
void SerializeRouteTimes(CKepArchive& archive, CKepDatabase& database) {
    for (ScenTask* task : ObjectsOf<ScenTask>(database)) {
        KSDateTime time = task->GetRoute().GetComputedTime();
        time.Serialize(archive);
        task->GetRoute().SetComputedTime(time);
    }
}

// As in a game begun from its scenario: every route measures its path at its first use.
void ForgetRouteTimes(CKepDatabase& database) {
    for (ScenTask* task : ObjectsOf<ScenTask>(database))
        task->GetRoute().SetComputedTime(KSDateTime::FromMinutes(0));
}

using StateSerializer = void (*)(CKepArchive& archive, CKepDatabase& database);

void StoreBlob(CKepDatabase& database, int32_t key, StateSerializer serialize) {
    std::ostringstream bytes;
    GameWireWriteArchive archive(bytes, &database);
    serialize(archive, database);
    const std::string text = bytes.str();
    CKepBlob blob;
    blob.Resize(static_cast<int32_t>(text.size()));
    std::memcpy(blob.Lock(), text.data(), text.size());
    blob.Unlock();
    database.SetMetaData(key, blob);
}

// False when the game holds no such state or a damaged one, which may then be read in part.
bool RestoreBlob(CKepDatabase& database, int32_t key, StateSerializer serialize) {
    const CKepBlob* blob = database.GetMetaData(key);
    if (blob == nullptr)
        return false;
    std::istringstream bytes(
        std::string(reinterpret_cast<const char*>(blob->GetData()), static_cast<size_t>(blob->GetSize())));
    GameWireReadArchive archive(bytes, &database);
    try {
        serialize(archive, database);
    } catch (const CKepException&) {
        return false;
    }
    return archive.GetBytesRemaining() == 0;
}

} // namespace

void GameResumeState::Store(CKepDatabase& database) {
    StoreBlob(database, kKey, SerializeState);
    StoreBlob(database, kRouteTimesKey, SerializeRouteTimes);
}

bool GameResumeState::Restore(CKepDatabase& database) {
    if (!RestoreBlob(database, kRouteTimesKey, SerializeRouteTimes))
        ForgetRouteTimes(database);
    if (!RestoreBlob(database, kKey, SerializeState)) {
        Clear(database);
        return false;
    }
    return true;
}
