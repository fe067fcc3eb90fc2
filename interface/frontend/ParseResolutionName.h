#pragma once

// The screen resolution the game runs at: chosen on the command line ("/resolution NAME") or in the
// start-up options dialog, stored in the profile's "Video" section and used by the game controller to
// switch the display mode. -1 x -1 is nothing chosen yet; 0 x 0 plays in a window without a mode of
// its own.

#include <string>

struct ScreenResolution {
    int width = -1;
    int height = -1;

    bool IsChosen() const { return width != -1 && height != -1; }
    bool IsWindowed() const { return width == 0 && height == 0; }
};

// The process's choice, written by ParseResolutionName and read by the options dialog.
ScreenResolution& ChosenScreenResolution();

// "debug" (windowed), "default" (the stored choice, or nothing chosen when none is stored) or
// WIDTHxHEIGHT: digits, a lower-case 'x', digits, each number at most 10000 and not 0. The display
// must offer the mode at 16 bits and the height must be 600 to 1280. False with the reason in message.
bool ParseResolutionName(const std::string& name, std::string& message);
