#pragma once

#include "persistence/CReferenceCounter.h"

#include <cstdint>

class NetArchive;
class NetClass;
class NetConnection;

// Every frame carries this after its class id.
constexpr uint32_t kNetFrameMagic = 0xFEEDCAFF;

// What two machines exchange: a counted object of a registered class that writes itself to an
// archive and reads itself back. Held by CPtr<NetMessage> wherever it is kept.
class NetMessage : public CReferenceCounter {
public:
    ~NetMessage() override = default;
    virtual const NetClass& GetClass() const = 0;
    virtual void Serialize(NetArchive& archive) = 0;

    // The connection a received message came on; meaningless on one built here.
    NetConnection* GetConnection() const { return m_connection; }
    void SetConnection(NetConnection* connection) { m_connection = connection; }

private:
    NetConnection* m_connection = nullptr;
};

// The base of every game message: its part of the frame is the magic. Abstract: its id is never
// made from the wire.
class GNMessage : public NetMessage {
public:
    void Serialize(NetArchive& archive) override;
};

// Made here by the connections, never sent.
class NetSystemMessage : public NetMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive&) override {}
};

// A connection has closed; it is the message's connection.
class NetDisconnectMessage : public NetSystemMessage {
public:
    explicit NetDisconnectMessage(NetConnection* connection = nullptr) { SetConnection(connection); }
    const NetClass& GetClass() const override;
};

// Deletes what an owning pointer holds, through its virtual destructor, and clears the pointer.
template <class T>
void DeleteOwnedObject(T*& owned) {
    if (owned != nullptr) {
        delete owned;
        owned = nullptr;
    }
}
