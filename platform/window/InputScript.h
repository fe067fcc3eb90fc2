#pragma once

// Input read from a file, for smoke tests and demonstrations of a whole program: with
// CORVANE_INPUT_SCRIPT naming a file, the interface thread plays it, whichever back end is in use.
// One command a line; blank lines and '#' comments are skipped:
//   idle         until the interface thread has nothing left to do but wait or paint
//   wait MS      MS milliseconds of the clock, the program running meanwhile
//   move X Y     the pointer to the screen point
//   click X Y    the pointer to the screen point, a left press and release there
//   key NAME     a key pressed and released: a VK_ name or one character
//   hold NAME    a key pressed and held, such as VK_SHIFT for the keys and clicks that follow
//   release NAME a held key released
//   text CHARS   the rest of the line typed as text
//   shot PNG     the composed screen as a picture; the path is relative to the script's folder
//   window TITLE until a shown window has the rest of the line as its title, the program running
//                meanwhile: for a step whose length depends on the machine, such as a battle run
//   until X Y W H RRGGBB NEAR MS
//                until a pixel of the W x H rectangle at X Y of the composed screen is within NEAR of
//                the colour (hexadecimal) in each channel, the program running meanwhile: for a step
//                that ends when the screen shows it, such as a counter's digit or a burst of fire. Not
//                shown within MS milliseconds, it ends the program with code 3, naming the line
// A line that cannot be read is reported on standard error, naming the file and line, and ends the
// program with code 3, before anything of the script runs; so does a picture that cannot be written.
// A program run inside a test plays a script of the test's own instead, fed step by step.

#include "platform/base/WinTypes.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class InputScript {
public:
    enum class Kind { Idle, Wait, Move, Click, Key, Hold, Release, Text, Shot, Window, Until };

    struct Command {
        Kind kind = Kind::Idle;
        POINT point{0, 0};
        std::uint64_t milliseconds = 0;
        UINT virtualKey = 0;
        char character = 0;
        std::string text;
        // What an until command looks for.
        RECT area{0, 0, 0, 0};
        COLORREF colour = 0;
        int tolerance = 0;
    };

    // The commands of a script's text; paths are made relative to the folder. A bad line gives
    // nothing and its reason in `error` ("line N: ...").
    static std::optional<std::vector<Command>> Parse(const std::string& text,
                                                     const std::filesystem::path& folder, std::string& error);

    explicit InputScript(std::vector<Command> commands) : m_commands(std::move(commands)) {}

    // The interface thread is about to wait, up to timeout (none: no limit). Runs the commands due
    // now; answers true when the thread must look at its queues again at once, else it waits as it
    // would, up to the timeout the script may have shortened. A picture that cannot be written ends
    // the program with code 3. dueTick is the thread's next timer, which a wait that moves the clock
    // stops at.
    bool RunWhileIdle(std::optional<std::chrono::milliseconds>& timeout,
                      std::optional<std::uint64_t> dueTick = std::nullopt);
    // The interface thread has nothing left but painting, which a window that animates by painting
    // again and again never lets end: the commands due run as when it waits; true when it must look
    // at its queues again.
    bool RunBeforePaint(std::optional<std::uint64_t> dueTick);
    bool Finished() const { return m_next >= m_commands.size(); }

    // Where the thread stands when the script has its turn: about to wait, or to paint.
    enum class Turn { Wait, Paint };
    // More commands after the last.
    void Append(const std::vector<Command>& commands);
    // Asked at every turn that finds every command played; it may append more. True when the thread
    // must look at its queues again at once rather than wait or paint.
    void WhenPlayed(std::function<bool(Turn)> more) { m_whenPlayed = std::move(more); }
    // With a clock that moves only when told (a test's), a wait moves it on itself, to the thread's
    // next timer or the wait's end, whichever is first; otherwise nothing would ever end the wait.
    void MoveStoppedClock() { m_movesStoppedClock = true; }

    // The script of CORVANE_INPUT_SCRIPT, read on first use; null when the variable is unset. A file
    // that cannot be read or holds a bad line ends the program with code 3.
    static InputScript* FromEnvironment();
    // The script the interface thread plays: the one given to Play, else the environment's.
    static InputScript* Playing();
    // A test's script in place of the environment's (null: the environment's again); answers the
    // one given before.
    static InputScript* Play(InputScript* script);

private:
    void Push(const Command& command);
    // The commands due; true when input was pushed or the clock moved.
    bool PlayDue(std::optional<std::chrono::milliseconds>& timeout, std::optional<std::uint64_t> dueTick);
    static void LookAgainWithin(std::optional<std::chrono::milliseconds>& timeout,
                                std::chrono::milliseconds interval);
    // The clock moved on towards the wait's end; true when it was moved.
    bool MoveClockTowards(std::uint64_t waitEnd, std::optional<std::uint64_t> dueTick) const;

    std::vector<Command> m_commands;
    std::size_t m_next = 0;
    std::optional<std::uint64_t> m_waitEnd;
    std::function<bool(Turn)> m_whenPlayed;
    bool m_movesStoppedClock = false;
};

} // namespace platform
