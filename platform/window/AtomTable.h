#pragma once

// The process's string atoms: registered window messages and window class atoms share one range,
// 0xC000 to 0xFFFF, and one spelling rule (case does not matter). Safe to use from several threads.

#include "platform/window/UserTypes.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace user {

std::string UpperCase(std::string_view text);

class AtomTable {
public:
    static constexpr ATOM kFirst = 0xC000;

    static AtomTable& Instance();

    // The atom of the name, added when new; 0 for an empty name or a full table.
    ATOM Add(std::string_view name);

private:
    std::mutex m_mutex;
    std::map<std::string, ATOM> m_atoms;
};

} // namespace user
