#include "foundation/KSNamedObjectTable.h"

#include <map>

namespace {

std::map<std::string, void*>& Table() {
    // Built on the first call, so static initialisers in other files can use it too.
    static std::map<std::string, void*> table;
    return table;
}

} // namespace

void KSNamedObjectTable::Set(const std::string& name, void* object) {
    Table()[name] = object;
}

bool KSNamedObjectTable::Get(const std::string& name, void*& object) {
    // Unlike operator[], find adds no entry for an unknown name.
    const auto entry = Table().find(name);
    if (entry == Table().end())
        return false;
    object = entry->second;
    return true;
}
