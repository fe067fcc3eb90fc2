/*
 * Keeps a client's users in an ordered map, so a reference handed out stays good until that user
 * is removed or the list is cleared.
 */
#include "network/multiplayer/GNUser.h"

GNUser& GNUserList::AddUser(int32_t id, const std::string& name) {
    GNUser user;
    user.id = id;
    user.settings.name = name;
    return m_users.insert_or_assign(id, user).first->second;
}

GNUser& GNUserList::Find(int32_t id) {
    GNUser* user = FindOrNull(id);
    if (user == nullptr)
        throw NoSuchUserException();
    return *user;
}

GNUser* GNUserList::FindOrNull(int32_t id) {
    const auto found = m_users.find(id);
    return found == m_users.end() ? nullptr : &found->second;
}

bool GNUserList::Remove(int32_t id) {
    return m_users.erase(id) != 0;
}
