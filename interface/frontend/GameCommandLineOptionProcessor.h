#pragma once

// Collects the program's parameters in order: a flag (written with a leading '/' or '-') as '/' and
// its text, anything else as it stands. The framework's own reading of them is not used.

#include "platform/framework/CWinApp.h"

#include <string>
#include <vector>

class GameCommandLineOptionProcessor : public CCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override;
    // One box captioned "Error" however many errors there are.
    void ShowErrorOnce(const std::string& text);

    const std::vector<std::string>& GetParameters() const { return m_parameters; }

private:
    std::vector<std::string> m_parameters;
    bool m_errorShown = false;
};
