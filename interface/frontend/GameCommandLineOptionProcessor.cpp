/*
 * Gathers parameters into one flat list, where "-resolution" and "/resolution" both become
 * "/resolution", and limits error boxes to one per object.
 */
#include "interface/frontend/GameCommandLineOptionProcessor.h"

#include "platform/window/User.h"

void GameCommandLineOptionProcessor::ParseParam(const char* param, BOOL flag, BOOL) {
    m_parameters.push_back(flag ? std::string("/") + param : std::string(param));
}

void GameCommandLineOptionProcessor::ShowErrorOnce(const std::string& text) {
    if (m_errorShown)
        return;
    m_errorShown = true;
    ::MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
}
