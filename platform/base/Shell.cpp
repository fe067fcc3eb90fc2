#include "platform/base/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {
namespace {

bool OpenWithDesktop(const std::string& target) {
    return StartProgram({"xdg-open", target});
}

std::mutex& OpenerMutex() {
    static std::mutex mutex;
    return mutex;
}

ShellOpener& CurrentOpener() {
    static ShellOpener opener = OpenWithDesktop;
    return opener;
}

} // namespace

bool StartProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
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
    constexpr int kStarted = 33;
    return answer(opener(file) ? kStarted : SE_ERR_FNF);
}
