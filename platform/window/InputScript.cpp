/*
 * Turns script text into a list of commands and plays them in batches when the interface thread is
 * about to wait or paint. Parse reads the text line by line; RunWhileIdle and RunBeforePaint both
 * go through PlayDue, which walks m_commands from m_next, hands input to Push and stops at a
 * command whose condition does not hold yet. That command stays current and is tried again on the
 * next turn, with m_waitEnd keeping its deadline in between. Playing picks the script set through
 * Play, or else the one loaded once from the environment.
 */
#include "platform/window/InputScript.h"

#include "platform/backend/InputSink.h"
#include "platform/base/Clock.h"
#include "platform/base/VirtualKeys.h"
#include "platform/window/Screen.h"
#include "platform/window/ScreenPicture.h"
#include "platform/window/WindowTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace platform {

namespace {

using InputKind = InputEvent::Kind;

// Names are matched exactly, case included, so "vk_tab" is not found and makes its line
// unreadable.
const std::map<std::string, UINT>& ScriptKeyNames() {
    static const std::map<std::string, UINT> names = {
        {"VK_BACK", VK_BACK},
        {"VK_TAB", VK_TAB},
        {"VK_RETURN", VK_RETURN},
        {"VK_ESCAPE", VK_ESCAPE},
        {"VK_SPACE", VK_SPACE},
        {"VK_PRIOR", VK_PRIOR},
        {"VK_NEXT", VK_NEXT},
        {"VK_END", VK_END},
        {"VK_HOME", VK_HOME},
        {"VK_LEFT", VK_LEFT},
        {"VK_UP", VK_UP},
        {"VK_RIGHT", VK_RIGHT},
        {"VK_DOWN", VK_DOWN},
        {"VK_INSERT", VK_INSERT},
        {"VK_DELETE", VK_DELETE},
        {"VK_SHIFT", VK_SHIFT},
        {"VK_CONTROL", VK_CONTROL},
        {"VK_MENU", VK_MENU},
        {"VK_F1", VK_F1},
        {"VK_F2", VK_F2},
        {"VK_F3", VK_F3},
        {"VK_F4", VK_F4},
        {"VK_F5", VK_F5},
        {"VK_F6", VK_F6},
        {"VK_F7", VK_F7},
        {"VK_F8", VK_F8},
        {"VK_F9", VK_F9},
        {"VK_F10", VK_F10},
        {"VK_F11", VK_F11},
        {"VK_F12", VK_F12},
        {"VK_OEM_COMMA", VK_OEM_COMMA},
        {"VK_OEM_PERIOD", VK_OEM_PERIOD},
    };
    return names;
}

// A letter's or digit's key is its upper-case character; other characters go as the character with
// no key of their own.
bool ParseScriptKey(const std::string& name, InputScript::Command& command) {
    if (name.size() == 1) {
        // The cast keeps a character above 127 from reaching isalnum as a negative int, which is
        // undefined. "a" gives key 65 ('A') with character 'a'; "," gives key 0 with character
        // ','.
        const auto character = static_cast<unsigned char>(name[0]);
        command.character = name[0];
        command.virtualKey = std::isalnum(character) ? static_cast<UINT>(std::toupper(character)) : 0;
        return true;
    }
    const auto found = ScriptKeyNames().find(name);
    if (found == ScriptKeyNames().end())
        return false;
    // A named key leaves command.character at 0, so its press carries no character.
    command.virtualKey = found->second;
    return true;
}

// Whole numbers only, nothing after them on the line.
bool ReadScriptNumbers(std::istringstream& line, std::vector<long long>& numbers, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        long long value = 0;
        if (!(line >> value))
            return false;
        numbers.push_back(value);
    }
    // Any further word makes the line bad. "wait 12.5" fails here: 12 is read as the number and
    // ".5" is left over. With a count of 0 this is the whole check.
    std::string rest;
    return !(line >> rest);
}

// "X Y W H RRGGBB NEAR MS": a rectangle of at least one pixel, a distance from 0 to 255 and a time.
bool ParseUntil(std::istringstream& line, InputScript::Command& command) {
    long long x = 0;
    long long y = 0;
    long long width = 0;
    long long height = 0;
    std::string colour;
    std::vector<long long> numbers;
    if (!(line >> x >> y >> width >> height >> colour) || !ReadScriptNumbers(line, numbers, 2))
        return false;
    // The digits are checked before stoul, which would throw on a word that does not start as a
    // number and would quietly stop at a bad digit later on. Six hexadecimal digits also fit an
    // unsigned long.
    if (width < 1 || height < 1 || numbers[0] < 0 || numbers[0] > 255 || numbers[1] < 0 ||
        colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long rgb = std::stoul(colour, nullptr, 16);
    command.kind = InputScript::Kind::Until;
    // RECT holds edges, not sizes, and the right and bottom edges lie outside the area: "10 20 4
    // 2" becomes 10, 20, 14, 22, which covers columns 10 to 13 and rows 20 and 21.
    command.area = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width),
                        static_cast<LONG>(y + height)};
    // The script writes red first while a COLORREF keeps red in its lowest byte, so the bytes are
    // taken apart and put together again: FF8000 gives red 255, green 128, blue 0, stored as
    // 0x000080FF.
    command.colour = RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
    command.tolerance = static_cast<int>(numbers[0]);
    command.milliseconds = static_cast<std::uint64_t>(numbers[1]);
    return true;
}

// Each branch returns only when its line was read completely; a failure inside a branch falls
// through to the one error at the end, as does an unknown word. An idle line returns the command
// untouched because Idle is the default kind.
std::optional<InputScript::Command> ParseScriptLine(const std::string& text,
                                                    const std::filesystem::path& folder, std::string& error) {
    std::istringstream line(text);
    std::string word;
    line >> word;
    InputScript::Command command;
    std::vector<long long> numbers;
    if (word == "idle") {
        if (ReadScriptNumbers(line, numbers, 0))
            return command;
    } else if (word == "wait") {
        if (ReadScriptNumbers(line, numbers, 1) && numbers[0] >= 0) {
            command.kind = InputScript::Kind::Wait;
            command.milliseconds = static_cast<std::uint64_t>(numbers[0]);
            return command;
        }
    } else if (word == "move" || word == "click") {
        if (ReadScriptNumbers(line, numbers, 2)) {
            command.kind = word == "move" ? InputScript::Kind::Move : InputScript::Kind::Click;
            command.point = POINT{static_cast<LONG>(numbers[0]), static_cast<LONG>(numbers[1])};
            return command;
        }
    } else if (word == "key" || word == "hold" || word == "release") {
        std::string name;
        command.kind = word == "key"    ? InputScript::Kind::Key
                       : word == "hold" ? InputScript::Kind::Hold
                                        : InputScript::Kind::Release;
        if (line >> name && ReadScriptNumbers(line, numbers, 0) && ParseScriptKey(name, command))
            return command;
    } else if (word == "until") {
        if (ParseUntil(line, command)) {
            // The whole line is kept so that PlayDue can name it when the time runs out.
            command.text = text;
            return command;
        }
    } else if (word == "text" || word == "shot" || word == "window") {
        std::string rest;
        // Spaces before the rest are dropped and those inside it are kept, so "text a  b" types
        // both spaces between the letters.
        std::getline(line >> std::ws, rest);
        if (!rest.empty()) {
            command.kind = word == "text"   ? InputScript::Kind::Text
                           : word == "shot" ? InputScript::Kind::Shot
                                            : InputScript::Kind::Window;
            // An absolute path given in the script replaces the folder, as the path operator does.
            command.text = word == "shot" ? (folder / rest).string() : rest;
            return command;
        }
    }
    error = "cannot read \"" + text + "\"";
    return std::nullopt;
}

// A hidden window hides its children as well.
bool ShowsWindowTitled(const user::Window& window, const std::string& title) {
    // The desktop is just the starting point: its own style and text are not looked at, only its
    // children's. Below it, a title must equal the wanted one in full.
    if (!window.IsDesktop()) {
        if (!window.HasStyle(WS_VISIBLE))
            return false;
        if (window.text == title)
            return true;
    }
    return std::any_of(window.children.begin(), window.children.end(),
                       [&](const user::Window* child) { return ShowsWindowTitled(*child, title); });
}

// The channels are compared as int so that a difference may go below zero before abs. With a
// tolerance of 8, a shown 248 matches a wanted 255 (difference 7) and a shown 246 does not (9).
bool IsNear(COLORREF shown, COLORREF wanted, int tolerance) {
    const auto within = [tolerance](BYTE a, BYTE b) { return std::abs(int(a) - int(b)) <= tolerance; };
    return within(GetRValue(shown), GetRValue(wanted)) && within(GetGValue(shown), GetGValue(wanted)) &&
           within(GetBValue(shown), GetBValue(wanted));
}

// The screen as the player would see it now.
bool ScreenShows(const InputScript::Command& command) {
    user::Screen& screen = user::Screen::Instance();
    screen.ComposeIfDirty();
    const auto& framebuffer = screen.Framebuffer();
    if (!framebuffer)
        return false;
    const gdi::Surface& surface = framebuffer->GetSurface();
    // The area is cut to the surface so that GetColor gets coordinates inside it. A rectangle from
    // -5 to 3 tests columns 0 to 2; one wholly off the screen tests nothing and counts as not
    // shown.
    const LONG right = std::min<LONG>(command.area.right, surface.Width());
    const LONG bottom = std::min<LONG>(command.area.bottom, surface.Height());
    for (LONG y = std::max<LONG>(command.area.top, 0); y < bottom; ++y)
        for (LONG x = std::max<LONG>(command.area.left, 0); x < right; ++x)
            if (IsNear(surface.GetColor(x, y), command.colour, command.tolerance))
                return true;
    return false;
}

// _Exit runs no destructors or atexit handlers and need not flush streams, so the message is
// flushed first.
[[noreturn]] void EndScriptedProgram(const std::string& message) {
    std::fprintf(stderr, "CORVANE_INPUT_SCRIPT: %s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

} // namespace

// The first bad line discards all the commands read before it, so a script is never played in
// part. Since '#' cuts a line wherever it stands, a text command cannot type one.
std::optional<std::vector<InputScript::Command>>
InputScript::Parse(const std::string& text, const std::filesystem::path& folder, std::string& error) {
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string line;
    // The number goes up for blank and comment lines too, so the one reported is the line's place
    // in the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const std::size_t comment = line.find('#'); comment != std::string::npos)
            line.erase(comment);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string reason;
        const std::optional<Command> command = ParseScriptLine(line, folder, reason);
        if (!command) {
            error = "line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        commands.push_back(*command);
    }
    return commands;
}

// Handles the kinds that produce input; PlayDue deals with the others itself. A click moves the
// pointer first so that the press comes with the pointer already at its point, and a key's
// character goes with the press, not the release.
void InputScript::Push(const Command& command) {
    switch (command.kind) {
    case Kind::Move:
        PushMouse(InputKind::MouseMove, command.point);
        break;
    case Kind::Click:
        PushMouse(InputKind::MouseMove, command.point);
        PushMouse(InputKind::ButtonDown, command.point);
        PushMouse(InputKind::ButtonUp, command.point);
        break;
    case Kind::Key:
        PushKey(InputKind::KeyDown, command.virtualKey, command.character);
        PushKey(InputKind::KeyUp, command.virtualKey);
        break;
    case Kind::Hold:
        PushKey(InputKind::KeyDown, command.virtualKey, command.character);
        break;
    case Kind::Release:
        PushKey(InputKind::KeyUp, command.virtualKey);
        break;
    case Kind::Text:
        PushText(command.text);
        break;
    default:
        break;
    }
}

// m_next is an index, so it stays right when the vector grows, and Finished turns false again once
// something is added.
void InputScript::Append(const std::vector<Command>& commands) {
    m_commands.insert(m_commands.end(), commands.begin(), commands.end());
}

// The caller must have checked that waitEnd is still ahead, as the difference is taken unsigned. A
// true answer ends the turn but not the wait: the thread can run its timer, and the next turn goes
// on towards the same end.
bool InputScript::MoveClockTowards(std::uint64_t waitEnd, std::optional<std::uint64_t> dueTick) const {
    if (!m_movesStoppedClock || ClockRunsByItself())
        return false;
    const std::uint64_t now = ClockMilliseconds();
    // At 1000 with the wait ending at 1500, a timer due at 1200 moves the clock by 200; with no
    // timer, or one due at 900, it moves by 500.
    const std::uint64_t to = dueTick && *dueTick > now ? std::min(*dueTick, waitEnd) : waitEnd;
    ::Sleep(static_cast<DWORD>(to - now));
    return true;
}

// Nothing may wake the thread when what a command waits for comes, so it looks again now and then.
void InputScript::LookAgainWithin(std::optional<std::chrono::milliseconds>& timeout,
                                  std::chrono::milliseconds interval) {
    timeout = timeout ? std::min(*timeout, interval) : interval;
}

// A wait with a timer due at once is no idle wait: the timer runs first.
bool InputScript::RunWhileIdle(std::optional<std::chrono::milliseconds>& timeout,
                               std::optional<std::uint64_t> dueTick) {
    if (timeout && timeout->count() == 0)
        return false;
    if (PlayDue(timeout, dueTick))
        return true;
    return Finished() && m_whenPlayed && m_whenPlayed(Turn::Wait);
}

// The timeout that PlayDue may shorten is dropped here, since the thread goes on to paint instead
// of waiting. Commands that m_whenPlayed appends are not played in this turn, so it has to answer
// true to have them looked at soon.
bool InputScript::RunBeforePaint(std::optional<std::uint64_t> dueTick) {
    std::optional<std::chrono::milliseconds> timeout;
    if (PlayDue(timeout, dueTick))
        return true;
    return Finished() && m_whenPlayed && m_whenPlayed(Turn::Paint);
}

// Plays commands until one has to wait. m_next moves on only at the end of the loop, so each early
// return leaves the current command to be tested again. For a click followed by "wait 500", the
// first turn pushes the click and answers true; the second starts the wait and answers false with
// a timeout of at most 500.
bool InputScript::PlayDue(std::optional<std::chrono::milliseconds>& timeout,
                          std::optional<std::uint64_t> dueTick) {
    bool pushed = false;
    while (!Finished()) {
        const Command& command = m_commands[m_next];
        if (command.kind == Kind::Idle || command.kind == Kind::Shot || command.kind == Kind::Wait ||
            command.kind == Kind::Window || command.kind == Kind::Until) {
            // What was pushed is handled before anything waits for it or pictures it.
            if (pushed)
                return true;
        }
        if (command.kind == Kind::Wait) {
            const std::uint64_t now = ClockMilliseconds();
            // The time runs from the first turn that reaches the command, and later turns keep
            // that end instead of starting over.
            if (!m_waitEnd)
                m_waitEnd = now + command.milliseconds;
            if (now < *m_waitEnd) {
                if (MoveClockTowards(*m_waitEnd, dueTick))
                    return true;
                const std::chrono::milliseconds left(*m_waitEnd - now);
                timeout = timeout ? std::min(*timeout, left) : left;
                return false;
            }
            // Cleared so that the next wait or until command sets an end of its own.
            m_waitEnd.reset();
        } else if (command.kind == Kind::Window) {
            // This wait has no time limit of its own; it goes on until the title is shown.
            if (!ShowsWindowTitled(user::WindowTable::Instance().Desktop(), command.text)) {
                LookAgainWithin(timeout, std::chrono::milliseconds(100));
                return false;
            }
        } else if (command.kind == Kind::Until) {
            // The screen is tested before the deadline, so a colour that appears by the last look
            // still counts. With 0 milliseconds there is a single look, and failing it ends the
            // program.
            if (!ScreenShows(command)) {
                const std::uint64_t now = ClockMilliseconds();
                if (!m_waitEnd)
                    m_waitEnd = now + command.milliseconds;
                if (now >= *m_waitEnd)
                    EndScriptedProgram("not shown in time: " + command.text);
                // What shows the colour may not stay long.
                LookAgainWithin(timeout, std::chrono::milliseconds(20));
                return false;
            }
            m_waitEnd.reset();
        } else if (command.kind == Kind::Shot) {
            if (!SaveScreenPicture(command.text))
                EndScriptedProgram("cannot write the picture " + command.text);
        } else if (command.kind != Kind::Idle) {
            // An idle command reaches none of these branches: its effect is the check for pushed
            // input above.
            Push(command);
            pushed = true;
        }
        ++m_next;
    }
    return pushed;
}

InputScript* InputScript::FromEnvironment() {
    // The static runs the lambda once, so later changes of the variable or the file are not seen.
    // A variable set to nothing counts as unset.
    static InputScript* const script = []() -> InputScript* {
        const char* file = std::getenv("CORVANE_INPUT_SCRIPT");
        if (!file || !*file)
            return nullptr;
        std::ifstream stream(file);
        if (!stream)
            EndScriptedProgram(std::string("cannot read ") + file);
        std::ostringstream text;
        text << stream.rdbuf();
        std::string error;
        // The folder is made absolute now, so pictures still land beside the script if the program
        // changes its working directory later.
        std::optional<std::vector<Command>> commands =
            Parse(text.str(), std::filesystem::absolute(file).parent_path(), error);
        if (!commands)
            EndScriptedProgram(std::string(file) + ": " + error);
        // Static as well, so that the pointer handed out stays valid after the lambda returns.
        static InputScript loaded(std::move(*commands));
        return &loaded;
    }();
    return script;
}

namespace {

InputScript*& PlayedScript() {
    static InputScript* script = nullptr;
    return script;
}

} // namespace

// While a test's script is set, the environment is not consulted, so a bad file named there cannot
// end the program.
InputScript* InputScript::Playing() {
    return PlayedScript() ? PlayedScript() : FromEnvironment();
}

// Just the pointer is kept: the caller owns the script and must keep it alive until another one,
// or null, takes its place.
InputScript* InputScript::Play(InputScript* script) {
    return std::exchange(PlayedScript(), script);
}

} // namespace platform
