/*
 * Gives each distinct name a number that stays the same for the life of the process, ignoring
 * case.
 */
#include "platform/window/AtomTable.h"

#include <algorithm>
#include <cctype>

namespace user {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return upper;
}

AtomTable& AtomTable::Instance() {
    static AtomTable table;
    return table;
}

ATOM AtomTable::Add(std::string_view name) {
    if (name.empty())
        return 0;
    std::lock_guard lock(m_mutex);
    const std::string key = UpperCase(name);
    if (const auto found = m_atoms.find(key); found != m_atoms.end())
        return found->second;
    // Nothing is ever removed, so the map's size gives the next free atom: the third name gets
    // 0xC002, and after 0x4000 names the range is used up.
    const std::size_t next = kFirst + m_atoms.size();
    if (next > 0xFFFF)
        return 0;
    return m_atoms[key] = static_cast<ATOM>(next);
}

} // namespace user
