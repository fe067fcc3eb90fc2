#pragma once

#include "persistence/CKepTextFilter.h"

#include <string>

// The filter the database archives apply to every text they store. Stored texts never hold a
// two-letter word of the letters S and S or of W and G, in any mix of case: such a word is stored as
// a backslash and a pair of Cs in its case pattern, and read back as the two display letters in that
// pattern. The display letters are a setting of the installation.
class KSTextFilter : public CKepTextFilter {
public:
    static KSTextFilter& Instance();

    virtual void Encode(std::string& text);
    virtual void Decode(std::string& text);

    void FilterOnWrite(std::string& text) override { Encode(text); }
    void FilterOnRead(std::string& text) override { Decode(text); }

    // Stored upper-case.
    void SetLetters(char first, char second);

private:
    char m_first = 'S';
    char m_second = 'S';
};
