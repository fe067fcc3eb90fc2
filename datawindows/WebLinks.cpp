/*
 * Looks up a link address in the settings, with a built-in one to fall back on.
 */
#include "datawindows/WebLinks.h"

#include "platform/framework/CWinApp.h"

#include <cstring>

std::string WebLinks::Default(const char* value) {
    if (std::strcmp(value, kPublisher) == 0)
        return "https://quillon-works.example/";
    if (std::strcmp(value, kMaker) == 0)
        return "https://ridge-makers.example/";
    // Reached for kProduct and also for any unknown name.
    return "https://corvane-ridge.example/";
}

std::string WebLinks::Get(const char* value) {
    const std::string fallback = Default(value);
    CWinApp* application = AfxGetApp();
    if (application == nullptr)
        return fallback;
    // The fallback is returned when the settings hold no such value.
    return application->GetProfileString(kSection, value, fallback.c_str()).GetString();
}
