#pragma once

#include "wgui/controls/WGTextFieldControl.h"

class GNClient;

// The chat entry of the network game set-up: Enter sends the line to every player and leaves the
// field empty for the next one.
class ChatEditControl : public WGTextFieldControl {
public:
    // Longer lines would only be cut off in the other player's log.
    static constexpr int kChatLimit = 200;
    static constexpr int32_t kEveryUser = -2;

    // The client stays the dialog's for as long as the control lives.
    explicit ChatEditControl(GNClient& client);

    void OnKey(int code) override;

private:
    GNClient& m_client;
};
