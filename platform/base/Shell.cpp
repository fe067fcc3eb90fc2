/*
 * Opens targets with the desktop's opener and runs programs, in the background or with a wait.
 * ShellExecute and RunProgramAndWait call replaceable function objects, which share one mutex.
 * Their defaults both end in SpawnProgram, one by way of StartProgram with a PATH search, the
 * other by RunAndWaitForReal without, and WaitForProgram collects the child in either case.
 */
#include "platform/base/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {
namespace {

bool OpenWithDesktop(const std::string& target) {
    return StartProgram({"xdg-open", target});
}

// Spawns argv[0] (along PATH when asked) with the arguments; the child's id, or nothing.
std::optional<pid_t> SpawnProgram(const std::vector<std::string>& arguments, bool searchPath) {
    if (arguments.empty())
        return std::nullopt;
    // The pointers borrow the strings in arguments, which outlive the spawn call. The cast only
    // meets the signature of posix_spawn, which does not alter the strings; the null added last
    // marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = searchPath ? posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ)
                                  : posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    // The spawn functions return the error number itself, 0 on success, and not -1 with errno.
    if (failed != 0)
        return std::nullopt;
    return child;
}

int WaitForProgram(pid_t child) {
    int status = 0;
    // A signal arriving in this process can interrupt the wait with EINTR, and then it is taken up
    // again; another error gives -1.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by signal 9 answers 137, the way shells report it.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

std::optional<int> RunAndWaitForReal(const std::string& path, const std::vector<std::string>& arguments) {
    if (!std::filesystem::path(path).is_absolute())
        return std::nullopt;
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::optional<pid_t> child = SpawnProgram(argv, false);
    if (!child)
        return std::nullopt;
    return WaitForProgram(*child);
}

// Guards both the runner and the opener, for reading as well as for replacing.
std::mutex& OpenerMutex() {
    static std::mutex mutex;
    return mutex;
}

ProgramRunner& CurrentRunner() {
    static ProgramRunner runner = RunAndWaitForReal;
    return runner;
}

ShellOpener& CurrentOpener() {
    static ShellOpener opener = OpenWithDesktop;
    return opener;
}

} // namespace

bool StartProgram(const std::vector<std::string>& arguments) {
    const std::optional<pid_t> child = SpawnProgram(arguments, true);
    if (!child)
        return false;
    // A child that nobody waits for stays behind as a zombie, so a detached thread waits for it.
    // The id is captured by value because the local optional is gone once this function returns.
    std::thread([pid = *child] { WaitForProgram(pid); }).detach();
    return true;
}

std::optional<int> RunProgramAndWait(const std::string& path, const std::vector<std::string>& arguments) {
    ProgramRunner runner;
    {
        // The runner is copied under the mutex and called after its release, so a long-running
        // program does not block the setters, and a runner may itself call them without deadlock.
        std::lock_guard lock(OpenerMutex());
        runner = CurrentRunner();
    }
    return runner(path, arguments);
}

ProgramRunner SetProgramRunner(ProgramRunner runner) {
    std::lock_guard lock(OpenerMutex());
    ProgramRunner previous = std::move(CurrentRunner());
    CurrentRunner() = runner ? std::move(runner) : ProgramRunner(RunAndWaitForReal);
    return previous;
}

ShellOpener SetShellOpener(ShellOpener opener) {
    std::lock_guard lock(OpenerMutex());
    ShellOpener previous = std::move(CurrentOpener());
    CurrentOpener() = opener ? std::move(opener) : ShellOpener(OpenWithDesktop);
    return previous;
}

} // namespace platform

HINSTANCE ShellExecute(HWND, LPCTSTR operation, LPCTSTR file, LPCTSTR, LPCTSTR, int) {
    const auto answer = [](int code) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code)); };
    if ((operation && std::strcmp(operation, "open") != 0) || !file || !*file)
        return answer(SE_ERR_NOASSOC);
    platform::ShellOpener opener;
    {
        std::lock_guard lock(platform::OpenerMutex());
        opener = platform::CurrentOpener();
    }
    // Success is any value above 32 carried in a handle type, so 33 is the smallest that callers
    // accept.
    constexpr int kStarted = 33;
    return answer(opener(file) ? kStarted : SE_ERR_FNF);
}
