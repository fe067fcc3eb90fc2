#pragma once

#include "foundation/KSDateTime.h"
#include "network/messages/NetMessage.h"
#include "network/setup/GNFileSpec.h"
#include "network/setup/GNGameSettings.h"
#include "network/setup/GNScenarioDetails.h"

#include <cstdint>
#include <string>
#include <vector>

class ScenScenario;

// The bodies of the messages two machines exchange while they set up a game, chat, hand over the
// scenario file and step the game minute by minute. Each body follows the frame's magic, in the
// order of its Serialize; a new message holds the defaults a receiver starts from.

// The game and version a joining client names: the bytes "7QWK", and 1.2.46 for both versions.
class GNClientHelloMessage : public GNMessage {
public:
    static constexpr uint32_t kGameIdentity = '7' | ('Q' << 8) | ('W' << 16) | (uint32_t{'K'} << 24);
    static constexpr uint32_t kVersion = 0x0102002E;

    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    uint32_t identity = kGameIdentity;
    uint32_t version = kVersion;
    uint32_t lowestVersion = kVersion;
    std::string playerName;
    std::string secondText;
};

// "major.minor.build" of a version word: bits 24-31, 16-23 and 0-15.
std::string FormatNetVersion(uint32_t version);

class GNClientAcceptedMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t userId = 0;
};

class GNClientRejectedMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    std::string reason;
};

class GNUserUpdateMessage : public GNMessage {
public:
    enum State : int32_t { kConnected = 0, kLoggedIn = 1, kDisconnected = 2 };

    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t userId = 0;
    int32_t state = kConnected;
    std::string name;
};

class GNChatMessage : public GNMessage {
public:
    static constexpr int32_t kEveryUser = -2;

    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t sender = 0;
    int32_t recipient = 0;
    std::string text;
};

class GNScenarioDetailsMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    GNFileSpec file;
    int32_t savedGame = 0;
    int32_t serial = 0;
    GNScenarioDetails details;
    GNScenarioOptions options;
};

class GNScenarioAckMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t serial = 0;
    int32_t hasFile = 0;
};

class GNUpdatePlayerMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t serial = 0;
    int32_t userId = 0;
    int32_t command = 0;
    int32_t staffSupport = 0;
    int32_t playerOption = 0;
    // Kept by the host beside the message; never on the wire, so false on every received one.
    bool hasScenario = false;
};

class GNGameSetupLockMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t locked = 1;
};

class GNDownloadOrDieMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
};

class GNStartGameMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    uint32_t seed = 0;
};

class GNTweakScenarioMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    GNScenarioOptions options;
};

class GNChangeCommandMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t serial = 0;
    int32_t userId = 0;
};

// Registered for its place on the wire; nothing sends or handles it.
class GNFileRequestMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t flag = 0;
    std::string text;
};

// The base of the file-transfer messages: the transfer they belong to.
class GNFileTransferMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t transferId = 0;
};

class GNFileHeaderMessage : public GNFileTransferMessage {
public:
    enum Status : int32_t { kBegin = 0, kComplete = 2 };

    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t status = kBegin;
    int32_t unused = 0;
    std::string path;
};

class GNFileChunkMessage : public GNFileTransferMessage {
public:
    static constexpr uint32_t kMaxBlock = 65536;

    const NetClass& GetClass() const override;
    // NetDataErrorException, before anything is allocated, for a block above the limit.
    void Serialize(NetArchive& archive) override;

    std::vector<uint8_t> block;
};

class GNFileAckMessage : public GNFileTransferMessage {
public:
    const NetClass& GetClass() const override;
};

// Registered for its place on the wire; nothing sends or handles it.
class GNFileCancelMessage : public GNFileTransferMessage {
public:
    const NetClass& GetClass() const override;
};

class GNStepNextMinuteMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
};

// What a machine reports of its game before each minute: the generator's state and two counts of
// the scenario database, which every machine must agree on.
struct GNMinuteReport {
    uint32_t randomState = 0;
    uint32_t objectCount = 0;
    uint32_t eventCount = 0;

    void Fill(const ScenScenario& scenario);
    bool operator==(const GNMinuteReport&) const = default;
};

class GNStartingNextMinuteMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    GNMinuteReport report;
    KSDateTime time;
};

class GNChangeGameSpeedMessage : public GNMessage {
public:
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    int32_t sender = 0;
    int32_t speed = 0;
};
