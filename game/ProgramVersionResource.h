#pragma once

// Registers this program's version record (file version 1.2.0.46, US English, Windows Latin 1), so
// that the version resource of the program's file reads as this program; the program calls it at
// start.
void RegisterProgramVersionResource();
