/*
 * Defines the identity and the transmitted layout of the game messages. Each class is registered
 * under a numeric id with its parent's id, and its Serialize serves for both writing and reading,
 * so the order of the calls is the format itself. Two machines must agree on the ids, the order
 * and the field widths. A derived message begins with its parent's fields. GNMinuteReport is
 * filled from the running game and travels inside GNStartingNextMinuteMessage.
 */
#include "network/messages/GNGameMessages.h"

#include "foundation/KSRandom.h"
#include "network/messages/NetArchive.h"
#include "network/messages/NetClass.h"
#include "network/messages/NetException.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenEvent.h"

#include <cstdio>

// Each class's descriptor, registered at start-up, and the class's answer to GetClass.
#define GN_MESSAGE_CLASS(Name, id, parent)                                                                   \
    namespace {                                                                                              \
    const NetClassImp<Name> k##Name##Class(#Name, id, parent);                                               \
    }                                                                                                        \
    const NetClass& Name::GetClass() const {                                                                 \
        return k##Name##Class;                                                                               \
    }

namespace {

constexpr int32_t kGNMessageID = 1;
constexpr int32_t kFileTransferID = 41;
// Passed as the kind to count objects whatever their class.
constexpr int32_t kAllObjects = -1;

} // namespace

// The last argument is the parent's id, not its name: the header, chunk, ack and cancel messages
// give 41, GNFileTransferMessage, and the others here give 1.
GN_MESSAGE_CLASS(GNClientHelloMessage, 10, kGNMessageID)
GN_MESSAGE_CLASS(GNClientAcceptedMessage, 11, kGNMessageID)
GN_MESSAGE_CLASS(GNClientRejectedMessage, 12, kGNMessageID)
GN_MESSAGE_CLASS(GNUserUpdateMessage, 13, kGNMessageID)
GN_MESSAGE_CLASS(GNChatMessage, 25, kGNMessageID)
GN_MESSAGE_CLASS(GNScenarioDetailsMessage, 30, kGNMessageID)
GN_MESSAGE_CLASS(GNScenarioAckMessage, 31, kGNMessageID)
GN_MESSAGE_CLASS(GNUpdatePlayerMessage, 32, kGNMessageID)
GN_MESSAGE_CLASS(GNGameSetupLockMessage, 33, kGNMessageID)
GN_MESSAGE_CLASS(GNDownloadOrDieMessage, 34, kGNMessageID)
GN_MESSAGE_CLASS(GNStartGameMessage, 35, kGNMessageID)
GN_MESSAGE_CLASS(GNTweakScenarioMessage, 36, kGNMessageID)
GN_MESSAGE_CLASS(GNChangeCommandMessage, 37, kGNMessageID)
GN_MESSAGE_CLASS(GNFileRequestMessage, 40, kGNMessageID)
GN_MESSAGE_CLASS(GNFileTransferMessage, kFileTransferID, kGNMessageID)
GN_MESSAGE_CLASS(GNFileHeaderMessage, 42, kFileTransferID)
GN_MESSAGE_CLASS(GNFileChunkMessage, 43, kFileTransferID)
GN_MESSAGE_CLASS(GNFileAckMessage, 44, kFileTransferID)
GN_MESSAGE_CLASS(GNFileCancelMessage, 45, kFileTransferID)
GN_MESSAGE_CLASS(GNStepNextMinuteMessage, 50, kGNMessageID)
GN_MESSAGE_CLASS(GNStartingNextMinuteMessage, 51, kGNMessageID)
GN_MESSAGE_CLASS(GNChangeGameSpeedMessage, 52, kGNMessageID)

std::string FormatNetVersion(uint32_t version) {
    // Room enough: the longest result, "255.255.65535", takes 14 characters with its terminator.
    char text[32];
    // The top 8 bits, the next 8 and the low 16 form the three parts: 0x0102012C becomes
    // "1.2.300".
    std::snprintf(text, sizeof text, "%d.%d.%d", static_cast<int>(version >> 24),
                  static_cast<int>((version >> 16) & 0xFF), static_cast<int>(version & 0xFFFF));
    return text;
}

void GNClientHelloMessage::Serialize(NetArchive& archive) {
    // The parent's part goes first, here and in the messages below; leaving it out on one side
    // would shift every field after it.
    GNMessage::Serialize(archive);
    archive.SerializeLong(identity);
    archive.SerializeLong(version);
    archive.SerializeLong(lowestVersion);
    archive.SerializeString(playerName);
    archive.SerializeString(secondText);
}

void GNClientAcceptedMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeLong(userId);
}

void GNClientRejectedMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeString(reason);
}

void GNUserUpdateMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeLong(userId);
    // Sent as a single byte, unlike userId, so its values have to fit in one.
    archive.SerializeAsByte(state);
    archive.SerializeString(name);
}

void GNChatMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeLong(sender);
    archive.SerializeLong(recipient);
    archive.SerializeString(text);
}

void GNScenarioDetailsMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    // The file, details and options each serialise themselves in place, so a change to the layout
    // of one moves everything that follows it in this message.
    file.Serialize(archive);
    archive.SerializeAsByte(savedGame);
    archive.SerializeLong(serial);
    details.Serialize(archive);
    options.Serialize(archive);
}

void GNScenarioAckMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    // The same serial field leads the player update and the command change, and also travels in
    // the scenario details.
    archive.SerializeLong(serial);
    archive.SerializeAsByte(hasFile);
}

void GNUpdatePlayerMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeLong(serial);
    archive.SerializeLong(userId);
    archive.SerializeLong(command);
    archive.SerializeLong(staffSupport);
    archive.SerializeLong(playerOption);
}

void GNGameSetupLockMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeAsByte(locked);
}

void GNStartGameMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    // Just the seed goes with the start; the options travel in the scenario details and tweak
    // messages.
    archive.SerializeLong(seed);
}

void GNTweakScenarioMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    options.Serialize(archive);
}

void GNChangeCommandMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeLong(serial);
    archive.SerializeLong(userId);
}

void GNFileRequestMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeAsByte(flag);
    archive.SerializeString(text);
}

void GNFileTransferMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    // Comes before the fields of the header and chunk messages, which call this method first.
    archive.SerializeLong(transferId);
}

void GNFileHeaderMessage::Serialize(NetArchive& archive) {
    GNFileTransferMessage::Serialize(archive);
    archive.SerializeAsByte(status);
    // Has to stay in the sequence although its name says it is unused: without it the reader would
    // take path from the wrong position.
    archive.SerializeAsByte(unused);
    archive.SerializeString(path);
}

void GNFileChunkMessage::Serialize(NetArchive& archive) {
    GNFileTransferMessage::Serialize(archive);
    // When writing, this is the length sent; when reading, the next call overwrites it with the
    // length received.
    uint32_t length = static_cast<uint32_t>(block.size());
    archive.SerializeLong(length);
    if (!archive.IsStoring()) {
        // Both checks come before the resize, so a received length is tested against kMaxBlock and
        // the data at hand before memory is set aside for it. The limit is tested on reading only,
        // so a sender has to cut its blocks to kMaxBlock bytes or fewer.
        CheckReadLimit(length, kMaxBlock);
        archive.CheckAvailable(length);
        block.resize(length);
    }
    // An empty block has no bytes to transfer, and its data() may be null. On reading, the resize
    // to 0 has already emptied the block.
    if (length != 0)
        archive.SerializeBytes(block.data(), length);
}

void GNMinuteReport::Fill(const ScenScenario& scenario) {
    // Taken even when the scenario has no database; the two counts are then 0.
    randomState = static_cast<uint32_t>(KSRandom::GetState());
    CKepDatabase* database = scenario.GetDatabase();
    objectCount = database ? static_cast<uint32_t>(database->CountObjectsOfKind(kAllObjects)) : 0;
    // Events are counted here and again among all objects: 500 objects of which 40 are events give
    // 500 and 40.
    eventCount = database ? static_cast<uint32_t>(database->CountObjectsOfKind(ScenEvent::kClassID)) : 0;
}

void GNStartingNextMinuteMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    // The report is written field by field, so a field added to GNMinuteReport needs a line here
    // as well as one in Fill.
    archive.SerializeLong(report.randomState);
    archive.SerializeLong(report.objectCount);
    archive.SerializeLong(report.eventCount);
    // Follows the report, so the time is found only after all three numbers have been read.
    time.Serialize(archive);
}

void GNChangeGameSpeedMessage::Serialize(NetArchive& archive) {
    GNMessage::Serialize(archive);
    archive.SerializeLong(sender);
    // Goes as one byte after the full-width sender, so a speed has to fit in a byte.
    archive.SerializeAsByte(speed);
}
#undef GN_MESSAGE_CLASS
