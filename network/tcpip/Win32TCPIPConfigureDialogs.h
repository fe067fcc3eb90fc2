#pragma once

#include "foundation/controls/HistoryComboBox.h"
#include "platform/framework/CDialog.h"

#include <string>

// The two small dialogs that ask for the port to listen on, and for the server's address and port.
// Their combo boxes remember past entries in the profile's "TCP/IP" section. What is typed is checked
// before anything is kept: a port must be a whole number from 1 to 65535 and an address a host name
// or IP address; a bad entry is named in a message and the dialog stays open. On OK the histories are
// saved, then the dialog ends.
class Win32TCPIPConfigureDialog : public CDialog {
public:
    static constexpr int kDefaultPort = 1944;
    static constexpr int kPortComboId = 13001;

protected:
    explicit Win32TCPIPConfigureDialog(UINT templateId);

    void OnOK() override;
    // Saving fails the exchange, with the message shown, when the text is no port.
    void ExchangePort(CDataExchange* exchange, int& port);
    // Warns of a bad entry and gives its control the focus.
    void RejectEntry(CDataExchange* exchange, int id, const char* message);

private:
    virtual void SaveHistories() = 0;
};

class Win32TCPIPServerConfigureDialog : public Win32TCPIPConfigureDialog {
public:
    static constexpr UINT IDD = 12001;

    Win32TCPIPServerConfigureDialog();

    int m_port = kDefaultPort;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    void SaveHistories() override;

    HistoryComboBox m_portCombo;
};

class Win32TCPIPClientConfigureDialog : public Win32TCPIPConfigureDialog {
public:
    static constexpr UINT IDD = 12003;
    static constexpr int kAddressComboId = 13002;
    // The longest host name there can be.
    static constexpr int kLongestAddress = 253;

    Win32TCPIPClientConfigureDialog();

    std::string m_address = "localhost";
    int m_port = kDefaultPort;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    void SaveHistories() override;

    HistoryComboBox m_addressCombo;
    HistoryComboBox m_portCombo;
};

// Whether a text is a port number, 1 to 65535, with nothing else but blanks around it; the number.
bool ParsePortText(const std::string& text, int& port);
// Whether a text, blanks around it taken off, can be a host name or IP address; the trimmed text.
bool ParseAddressText(const std::string& text, std::string& address);
