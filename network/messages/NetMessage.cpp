/*
 * Registers the base message classes and writes the magic into the frames of game messages.
 */
#include "network/messages/NetMessage.h"

#include "network/messages/NetArchive.h"
#include "network/messages/NetClass.h"

namespace {

const NetClassImp<GNMessage> kGNMessageClass("GNMessage", 1, 0);
// Negative ids stay out of the registry's table, so a frame that names one is refused as
// unregistered.
const NetClassImp<NetSystemMessage> kNetSystemMessageClass("NetSystemMessage", -100, 0);
const NetClassImp<NetDisconnectMessage> kNetDisconnectMessageClass("NetDisconnectMessage", -101, -100);

} // namespace

void GNMessage::Serialize(NetArchive& archive) {
    // On reading the archive has taken the magic already, before it made the message.
    if (archive.IsStoring()) {
        uint32_t magic = kNetFrameMagic;
        archive.SerializeLong(magic);
    }
}

const NetClass& NetSystemMessage::GetClass() const {
    return kNetSystemMessageClass;
}

const NetClass& NetDisconnectMessage::GetClass() const {
    return kNetDisconnectMessageClass;
}
