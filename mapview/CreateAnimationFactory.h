#pragma once

// Makes the game's sound service the one the platform factory makes. The game calls it at start-up,
// after setting up the sound device.
void CreateAnimationFactory();
