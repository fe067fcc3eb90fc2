#pragma once

#include "platform/framework/CComboBox.h"

#include <string>

// A combo box that remembers the texts entered in it in the user's profile: in the section, the
// key "<name>.Count" holds how many texts there are and "<name>.Value<i>" (i from 0) each text, most
// recent first. Without an application object there is no profile: nothing is read or written.
class HistoryComboBox : public CComboBox {
public:
    // A profile edited by hand may name any count: no more texts than this are read.
    static constexpr int kMostTexts = 100;

    HistoryComboBox(std::string section, std::string name);

    // The field's text first (unless empty), then every item whose text differs from it, in order.
    // Keys of older, longer histories stay in the profile; the list is left as it is.
    void SaveHistory();

protected:
    // Fills the list with the remembered texts; the most recent also becomes the field's text.
    void PreSubclassWindow() override;

private:
    std::string CountKey() const;
    std::string ValueKey(int index) const;

    std::string m_section;
    std::string m_name;
};
