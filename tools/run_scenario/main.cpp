// Plays a scenario or saved game on the game clock without the interface, the staff AI on both
// sides, and prints what happens each game hour: the headless driver of the game.
#include "foundation/KSSystem.h"
#include "tools/run_scenario/GameRun.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunScenario(arguments, KSSystem::GetProgramFolder(), std::cout, std::cerr);
}
