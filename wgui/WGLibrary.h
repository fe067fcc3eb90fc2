#pragma once

// The library's load-time registration, in place of an extension module's entry point: when the
// library is loaded it registers its module and its resources (the skin bitmaps and the two cursors,
// files in the skin folder beside the library) in the platform's resource table, behind the
// program's own resources in the chain.

#include "platform/window/UserTypes.h"

#include <filesystem>

class WGLibrary {
public:
    WGLibrary() = delete;

    static HINSTANCE Module();
    // The folder that holds the loaded library.
    static std::filesystem::path Folder();
};
