#pragma once

#include <string>

// A "working" message for the length of a scope: constructing one pushes an entry on the
// process-wide working-message stack, whose top entry the current working window shows; the first
// push shows the window and the last pop hides it. An inner display replaces the outer one's title,
// text and message until it ends; then the outer title and text come back with the outer's last
// message. Interface thread only.
class KSWorkingWindowDisplay {
public:
    KSWorkingWindowDisplay(const std::string& title, const std::string& text);
    virtual ~KSWorkingWindowDisplay();
    KSWorkingWindowDisplay(const KSWorkingWindowDisplay&) = delete;
    KSWorkingWindowDisplay& operator=(const KSWorkingWindowDisplay&) = delete;

    // The message under the text, kept in the top entry.
    void SetText(const std::string& message);

private:
    void Pop();
};

class WorkingWindowDisplay : public KSWorkingWindowDisplay {
public:
    using KSWorkingWindowDisplay::KSWorkingWindowDisplay;
};
