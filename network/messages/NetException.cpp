/*
 * Builds the texts for class ids that cannot become messages, each a fixed wording followed by the
 * id.
 */
#include "network/messages/NetException.h"

// The joined text is stored because what() returns a pointer into it.
NetBadMessageIDException::NetBadMessageIDException(const std::string& text, int32_t classID)
    : m_text(text + std::to_string(classID)), m_classID(classID) {}

NetUnregisteredMessageException::NetUnregisteredMessageException(int32_t classID)
    : NetBadMessageIDException("An unknown network message was received:   Message ID ", classID) {}

NetAbstractMessageException::NetAbstractMessageException(int32_t classID)
    : NetBadMessageIDException("An network message was received which cannot be created:   Message ID ",
                               classID) {}
