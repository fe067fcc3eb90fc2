#pragma once

// The library is built with hidden symbols; what the program may use is marked with WGUI_API.
#define WGUI_API __attribute__((visibility("default")))
