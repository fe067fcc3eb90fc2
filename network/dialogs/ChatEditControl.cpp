/*
 * Sends the typed chat line on Enter while editing; other keys stay with the text field.
 */
#include "network/dialogs/ChatEditControl.h"

#include "network/multiplayer/GNClient.h"

ChatEditControl::ChatEditControl(GNClient& client) : m_client(client) {
    SetTextLimit(kChatLimit);
}

void ChatEditControl::OnKey(int code) {
    if (code != kWGKeyEnter || !IsEditing()) {
        WGTextFieldControl::OnKey(code);
        return;
    }
    // Copied first, because the next line empties the field.
    const std::string text(GetControlText());
    SetControlText("");
    StartEditing();
    m_client.SendChat(kEveryUser, text);
}
