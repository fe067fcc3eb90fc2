#pragma once

// The shell's "open" verb and the process start behind it. A document or address is opened by the
// desktop's opener program ("xdg-open"), started with the target as its only argument: no command
// line is built and no shell reads the target, so nothing in it is ever run as a command.

#include "platform/base/WinTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

// Only the "open" verb (or a null verb, which means it) is known; parameters, folder and show
// command are not used by the opener. Answers a value above 32 when the opener was started,
// SE_ERR_NOASSOC for another verb or a missing file, and SE_ERR_FNF when the opener could not start.
// Does not wait for the opener.
HINSTANCE ShellExecute(HWND window, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       int showCommand);

namespace platform {

// Starts a program found along PATH with the given argument vector (the first entry names the
// program), without a shell, and does not wait for it; it is reaped in the background when it ends.
// False when it could not be started.
bool StartProgram(const std::vector<std::string>& arguments);

// Runs the program at an absolute path, without a PATH search and without a shell, with the given
// arguments after its name, and waits for it to end without a time limit. Answers its exit code (128
// + the signal's number when a signal ended it); nothing when it could not be started, a relative
// path included.
std::optional<int> RunProgramAndWait(const std::string& path, const std::vector<std::string>& arguments);

// What RunProgramAndWait hands its work to.
using ProgramRunner =
    std::function<std::optional<int>(const std::string& path, const std::vector<std::string>& arguments)>;
// Puts another runner in place (tests do, so that no program is started) and answers the one before.
// An empty runner restores the real one.
ProgramRunner SetProgramRunner(ProgramRunner runner);

// What opens a target for the "open" verb; answers whether it was started.
using ShellOpener = std::function<bool(const std::string& target)>;
// Puts another opener in place (tests do, so that nothing is opened on the desktop) and answers the
// one before. An empty opener restores the desktop's.
ShellOpener SetShellOpener(ShellOpener opener);

} // namespace platform
