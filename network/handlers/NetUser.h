#pragma once

// A user of a server, one per accepted connection; games keep more about their users.
class NetUser {
public:
    virtual ~NetUser() = default;
};
