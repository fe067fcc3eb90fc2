#pragma once

#include "network/messages/NetArchive.h"
#include "network/messages/NetClass.h"
#include "network/messages/NetMessage.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Messages of the shapes the game sends, with ids of their own so they never meet the game's.

// Like the step to the next minute: no fields.
class NetTestBareMessage : public GNMessage {
public:
    static constexpr int32_t kClassID = 950;
    const NetClass& GetClass() const override;
};

// Like a client's report before a minute: four words.
class NetTestMinuteReport : public GNMessage {
public:
    static constexpr int32_t kClassID = 951;
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    uint32_t randomState = 0;
    int32_t objectCount = 0;
    int32_t eventCount = 0;
    int32_t gameTime = 0;
};

// A text and a list, as chat and set-up messages carry them.
class NetTestTextMessage : public GNMessage {
public:
    static constexpr int32_t kClassID = 952;
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;

    std::string text;
    CKepVector<int32_t> values;
};

// The bytes of a message's frame.
std::vector<uint8_t> FrameOf(const NetMessage& message);
// One of the frames damaged as a hostile peer might: bits flipped, cut short, a huge length or
// count, another class id, random bytes, or a second frame appended.
std::vector<uint8_t> MutatedFrame(const std::vector<std::vector<uint8_t>>& frames, std::mt19937& random);
