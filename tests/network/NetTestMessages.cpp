/*
 * Defines three small message classes and two helpers that turn messages into raw frames and
 * damage them. A Serialize here runs the base part first and then its own fields, so the order of
 * the calls is the layout of the frame. FrameOf supplies whole frames, and MutatedFrame damages a
 * copy of one, drawing its choices from the generator the caller passes in.
 */
#include "tests/network/NetTestMessages.h"

#include "foundation/ByteBuffer.h"

namespace {

const NetClassImp<NetTestBareMessage> kBareClass("NetTestBareMessage", NetTestBareMessage::kClassID, 1);
const NetClassImp<NetTestMinuteReport> kReportClass("NetTestMinuteReport", NetTestMinuteReport::kClassID, 1);
const NetClassImp<NetTestTextMessage> kTextClass("NetTestTextMessage", NetTestTextMessage::kClassID, 1);

// Low byte first. A word that runs past the end is cut there and the vector never grows: at offset
// 18 of 20 bytes only two bytes change.
void SetWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t word) {
    for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
        bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
}

} // namespace

const NetClass& NetTestBareMessage::GetClass() const {
    return kBareClass;
}

const NetClass& NetTestMinuteReport::GetClass() const {
    return kReportClass;
}

void NetTestMinuteReport::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeLong(randomState);
    archive.SerializeLong(objectCount);
    archive.SerializeLong(eventCount);
    archive.SerializeLong(gameTime);
}

const NetClass& NetTestTextMessage::GetClass() const {
    return kTextClass;
}

void NetTestTextMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeString(text);
    values.Serialize(archive);
}

std::vector<uint8_t> FrameOf(const NetMessage& message) {
    ByteBuffer buffer;
    GNMemoryOutputNetWriteArchive archive(buffer, 48);
    archive.WriteMessage(const_cast<NetMessage&>(message));
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

std::vector<uint8_t> MutatedFrame(const std::vector<std::vector<uint8_t>>& frames, std::mt19937& random) {
    std::vector<uint8_t> bytes = frames[random() % frames.size()];
    // An index from "from" up to the last byte. With 20 bytes, at(8) gives 8 to 19; with 8 or
    // fewer it falls back to 0.
    const auto at = [&](size_t from) {
        return bytes.size() > from ? from + random() % (bytes.size() - from) : 0;
    };
    switch (random() % 6) {
    case 0:
        // One to four flips; two that hit the same bit cancel out.
        for (unsigned flips = 1 + random() % 4; flips > 0; --flips)
            bytes[at(0)] ^= static_cast<uint8_t>(1u << (random() % 8));
        break;
    case 1:
        bytes.resize(at(1));
        break;
    case 2: {
        static const uint32_t kHuge[] = {0x7FFFFFFF, 0xFFFFFFFF, 65537, 0x80000000};
        SetWord(bytes, at(8), kHuge[random() % 4]);
        break;
    }
    case 3: {
        static const int32_t kIds[] = {1, 100, 101, 103, -5, -101, 0x7FFFFFFF};
        SetWord(bytes, 0,
                static_cast<uint32_t>(random() % 2 ? kIds[random() % 7] : static_cast<int32_t>(random())));
        break;
    }
    case 4:
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        break;
    default: {
        // This may be the same frame again. It is read from frames, not from bytes, so growing
        // bytes cannot invalidate the source.
        const std::vector<uint8_t>& next = frames[random() % frames.size()];
        bytes.insert(bytes.end(), next.begin(), next.end());
        break;
    }
    }
    return bytes;
}
