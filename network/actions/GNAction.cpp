/*
 * Writes an action as its class id followed by its fields, and reads it back by using that id to
 * find a factory whose new action then reads the rest.
 */
#include "network/GNAction.h"

#include "game/GameWireArchive.h"
#include "persistence/CKepException.h"

#include <map>
#include <sstream>
#include <string>

namespace {

// A local static is built on first call, so the map exists even when another file's static
// initialiser registers first.
std::map<int32_t, GNAction::Factory>& Factories() {
    static std::map<int32_t, GNAction::Factory> factories;
    return factories;
}

} // namespace

void GNAction::Register(int32_t classID, Factory factory) {
    // Registering an id again replaces its earlier factory.
    Factories()[classID] = std::move(factory);
}

std::string GNAction::ToWire(CKepDatabase* database) const {
    std::ostringstream out;
    GameWireWriteArchive archive(out, database);
    int32_t classID = GetClass();
    archive.SerializeLong(classID);
    // Serialising only reads the fields when storing.
    const_cast<GNAction*>(this)->Serialize(archive);
    return out.str();
}

std::unique_ptr<GNAction> GNAction::FromWire(const std::string& bytes, CKepDatabase* database) {
    std::istringstream in(bytes);
    GameWireReadArchive archive(in, database);
    int32_t classID = 0;
    archive.SerializeLong(classID);
    const auto found = Factories().find(classID);
    if (found == Factories().end()) {
        throw CKepBadDataException("an action of unknown class " + std::to_string(classID));
    }
    std::unique_ptr<GNAction> action = found->second();
    // If reading throws, the unique_ptr frees the half-read action.
    action->Serialize(archive);
    return action;
}
