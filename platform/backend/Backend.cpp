/*
 * Chooses and holds the process's one shared back end. The choice is made at the first
 * CurrentBackend and then kept, so PreferDisplayBackend has an effect only before that; the mutex
 * guards both the preference and the installed pointer. Callers share ownership, so a back end
 * replaced by SetBackend lives on until its last holder lets go.
 */
#include "platform/backend/Backend.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {

namespace {

std::mutex backendMutex;
std::shared_ptr<Backend> installed;
bool displayPreferred = false;

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

std::string DefaultBackendName() {
    return displayPreferred && (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) ? "sdl" : "headless";
}

std::shared_ptr<Backend> BackendFromEnvironment() {
    const std::string name = IsSet("CORVANE_BACKEND") ? std::getenv("CORVANE_BACKEND") : DefaultBackendName();
    if (std::shared_ptr<Backend> backend = CreateBackend(name))
        return backend;
    // Reached for an unknown name and also when the default "sdl" cannot be created, even with the
    // variable unset.
    std::fprintf(stderr, "CORVANE_BACKEND=%s is not available; using the headless back end\n", name.c_str());
    return CreateBackend("headless");
}

} // namespace

std::shared_ptr<Backend> CreateBackend(std::string_view name) {
    if (name == "headless")
        return std::make_shared<HeadlessBackend>();
    if (name == "sdl")
        return SdlBackend::Create();
    return nullptr;
}

std::shared_ptr<Backend> CurrentBackend() {
    std::lock_guard lock(backendMutex);
    if (!installed)
        installed = BackendFromEnvironment();
    return installed;
}

void PreferDisplayBackend() {
    std::lock_guard lock(backendMutex);
    displayPreferred = true;
}

void SetBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard lock(backendMutex);
    // A null pointer makes the next CurrentBackend choose from the environment again.
    installed = std::move(backend);
}

} // namespace platform
