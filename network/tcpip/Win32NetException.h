#pragma once

#include "network/messages/NetException.h"

#include <string>

// A socket error in words for the player: "TCP/IP Error: " and the description of the code, with a
// request to report it when the code is one that should never occur.
class Win32NetException : public NetException {
public:
    // The calling thread's last socket error.
    Win32NetException();
    explicit Win32NetException(int code);

    const char* what() const noexcept override { return m_text.c_str(); }
    int GetCode() const { return m_code; }
    bool IsUnexpected() const { return m_unexpected; }

private:
    int m_code;
    bool m_unexpected;
    std::string m_text;
};
