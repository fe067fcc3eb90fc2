#pragma once

#include <string>

// The process-wide table of named objects, where the game parks its current documents, map and
// scenario while it loads another game. The table does not own the objects.
class KSNamedObjectTable {
public:
    // Stores or replaces the object under the name.
    static void Set(const std::string& name, void* object);
    // False, leaving the object unchanged, when nothing was stored under the name.
    static bool Get(const std::string& name, void*& object);
};
