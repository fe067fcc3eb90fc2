#pragma once

#include <string>

// The current directory; empty when the system cannot tell it.
std::string GetCurrentDirectoryText();

// Replaces a path by its file title, the file name part as the system gives it. False, leaving the
// text unchanged, when the system gives none.
bool ReadModuleVersionText(std::string& path);

// When the path begins, ignoring case, with the current directory and a folder separator, removes
// that beginning and answers true; otherwise leaves the path unchanged and answers false.
bool MakeRelativeToCurrentDirectory(std::string& path);
