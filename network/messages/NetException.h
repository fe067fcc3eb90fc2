#pragma once

#include <cstdint>
#include <exception>
#include <string>

// What goes wrong on the network. Not a KSException: the host and join paths show the text after
// their own words.
class NetException : public std::exception {
public:
    const char* what() const noexcept override { return "Unknown Network error"; }
};

// Bytes that cannot be a message: a wrong magic, a read past the end of a copy, an over-long text
// or count.
class NetDataErrorException : public NetException {
public:
    const char* what() const noexcept override { return "Invalid network data"; }
};

// A class id that cannot be made into a message.
class NetBadMessageIDException : public NetException {
public:
    NetBadMessageIDException(const std::string& text, int32_t classID);
    const char* what() const noexcept override { return m_text.c_str(); }
    int32_t GetClassID() const { return m_classID; }

private:
    std::string m_text;
    int32_t m_classID;
};

class NetUnregisteredMessageException : public NetBadMessageIDException {
public:
    explicit NetUnregisteredMessageException(int32_t classID);
};

class NetAbstractMessageException : public NetBadMessageIDException {
public:
    explicit NetAbstractMessageException(int32_t classID);
};
