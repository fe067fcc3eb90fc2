// Tells a start-up script whether the game's window can open here: exit code 0 when the players' back
// end starts, that is when SDL's video start-up reaches the desktop's display (DISPLAY or
// WAYLAND_DISPLAY naming one that answers), else 1. It opens no window.

#include "platform/backend/Backend.h"

int main() {
    return platform::CreateBackend("sdl") ? 0 : 1;
}
