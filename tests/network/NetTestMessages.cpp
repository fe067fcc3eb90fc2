#include "tests/network/NetTestMessages.h"

#include "foundation/ByteBuffer.h"

namespace {

const NetClassImp<NetTestBareMessage> kBareClass("NetTestBareMessage", NetTestBareMessage::kClassID, 1);
const NetClassImp<NetTestMinuteReport> kReportClass("NetTestMinuteReport", NetTestMinuteReport::kClassID, 1);
const NetClassImp<NetTestTextMessage> kTextClass("NetTestTextMessage", NetTestTextMessage::kClassID, 1);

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
