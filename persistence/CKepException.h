#pragma once

#include <exception>
#include <string>

class CKepException : public std::exception {
public:
    const char* what() const noexcept override { return "Unknown Kep error"; }
};

// Stored data that cannot be what it claims: an over-long text, a size or count beyond the data
// that holds it, a read past the end. The optional detail says which.
class CKepBadDataException : public CKepException {
public:
    CKepBadDataException() : m_text("Database is corrupt") {}
    explicit CKepBadDataException(const std::string& detail) : m_text("Database is corrupt: " + detail) {}

    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

// Stored bytes that run out before the value they claim to hold: a read past the end, or a size
// or count larger than the bytes that remain. An object read from a database fails to load on it.
class CKepReadFailedException : public CKepBadDataException {
public:
    using CKepBadDataException::CKepBadDataException;
};
