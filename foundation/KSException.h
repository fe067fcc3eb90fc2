#pragma once

#include <exception>
#include <string>

// Base of the game's own failures. The front end shows what() in a message box unless the
// exception is silent; a silent one ends a step (such as a cancelled set-up) without a word.
class KSException : public std::exception {
public:
    explicit KSException(std::string text) : m_text(std::move(text)) {}

    const char* what() const noexcept override { return m_text.c_str(); }
    virtual bool IsSilent() const { return false; }

private:
    std::string m_text;
};

class KSSilentException : public KSException {
public:
    KSSilentException() : KSException("Silent exception thrown") {}

    bool IsSilent() const override { return true; }
};
