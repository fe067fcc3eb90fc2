#pragma once

#include <string>

// Puts the text on the clipboard as CF_TEXT, with no owner window. False when the clipboard cannot be
// opened or the text not set.
bool CopyTextToClipboard(const std::string& text);
