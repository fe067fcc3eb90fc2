#pragma once

#include <filesystem>
#include <string>

class CKepDatabase;

// Reads every stored object of the open database now, so that a damaged file is found before the
// game starts; false, naming the file and the object, when one cannot be read.
bool LoadEveryObject(CKepDatabase& database, const std::filesystem::path& file, std::string& error);
