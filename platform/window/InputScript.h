#pragma once

// Input read from a file, for smoke tests and demonstrations of a whole program: with
// CORVANE_INPUT_SCRIPT naming a file, the interface thread plays it, whichever back end is in use.
// One command a line; blank lines and '#' comments are skipped:
//   idle         until the interface thread waits with nothing queued
//   wait MS      MS milliseconds of the clock, the program running meanwhile
//   move X Y     the pointer to the screen point
//   click X Y    the pointer to the screen point, a left press and release there
//   key NAME     a key pressed and released: a VK_ name or one character
//   text CHARS   the rest of the line typed as text
//   shot PNG     the composed screen as a picture; the path is relative to the script's folder
//   window TITLE until a shown window has the rest of the line as its title, the program running
//                meanwhile: for a step whose length depends on the machine, such as a battle run
// A line that cannot be read is reported on standard error, naming the file and line, and ends the
// program with code 3, before anything of the script runs; so does a picture that cannot be written.

#include "platform/base/WinTypes.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class InputScript {
public:
    enum class Kind { Idle, Wait, Move, Click, Key, Text, Shot, Window };

    struct Command {
        Kind kind = Kind::Idle;
        POINT point{0, 0};
        std::uint64_t milliseconds = 0;
        UINT virtualKey = 0;
        char character = 0;
        std::string text;
    };

    // The commands of a script's text; paths are made relative to the folder. A bad line gives
    // nothing and its reason in `error` ("line N: ...").
    static std::optional<std::vector<Command>> Parse(const std::string& text,
                                                     const std::filesystem::path& folder, std::string& error);

    explicit InputScript(std::vector<Command> commands) : m_commands(std::move(commands)) {}

    // The interface thread is about to wait, up to timeout (none: no limit). Runs the commands due
    // now; answers true when the thread must look at its queues again at once, else it waits as it
    // would, up to the timeout the script may have shortened. A picture that cannot be written ends
    // the program with code 3.
    bool RunWhileIdle(std::optional<std::chrono::milliseconds>& timeout);
    bool Finished() const { return m_next >= m_commands.size(); }

    // The script of CORVANE_INPUT_SCRIPT, read on first use; null when the variable is unset. A file
    // that cannot be read or holds a bad line ends the program with code 3.
    static InputScript* FromEnvironment();

private:
    void Push(const Command& command);

    std::vector<Command> m_commands;
    std::size_t m_next = 0;
    std::optional<std::uint64_t> m_waitEnd;
};

} // namespace platform
