#pragma once

#include "network/handlers/NetUser.h"
#include "network/setup/GNGameSettings.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

// A player of a game for two as the server and the clients know him.
class GNUser : public NetUser {
public:
    enum State : int32_t { kConnected = 0, kLoggedIn = 1, kDisconnected = 2 };

    bool IsLoggedIn() const { return state == kLoggedIn; }

    int32_t id = -1;
    int32_t state = kConnected;
    GNPlayerSettings settings;
};

// The server's user behind one connection, with what the set-up knows of him.
class GNServerUser : public GNUser {
public:
    enum ScenarioStatus : int32_t { kOtherSerial = 0, kLacksFile = 1, kHasFile = 2 };

    // The serial the user last acknowledged, and what he said of it.
    uint32_t scenarioSerial = 0;
    int32_t scenarioStatus = kOtherSerial;
    int32_t unused = 1;
    // When the connection is let go unless its hello has come.
    std::chrono::steady_clock::time_point helloDue;
};

// A client's users by key.
class GNUserList {
public:
    class NoSuchUserException : public std::runtime_error {
    public:
        NoSuchUserException() : std::runtime_error("No such user") {}
    };

    // A user with the key and the name and default settings, replacing any of that key.
    GNUser& AddUser(int32_t id, const std::string& name);
    // NoSuchUserException when none has the key.
    GNUser& Find(int32_t id);
    GNUser* FindOrNull(int32_t id);
    // False when none had the key.
    bool Remove(int32_t id);
    void Clear() { m_users.clear(); }

    // In ascending key order.
    const std::map<int32_t, GNUser>& GetUsers() const { return m_users; }
    std::map<int32_t, GNUser>& GetUsers() { return m_users; }

private:
    std::map<int32_t, GNUser> m_users;
};
