// Plays a scenario without the interface, minute by minute, and prints what happens each game
// hour: the headless driver of the simulation.
#include "foundation/KSSystem.h"
#include "tools/run_scenario/ScenarioRun.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunScenario(arguments, KSSystem::GetProgramFolder(), std::cout, std::cerr);
}
