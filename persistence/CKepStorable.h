#pragma once

class CKepArchive;

// Anything that can be written to and read from an archive. Value types stored inside other
// objects derive from this only; objects with an identity of their own derive from CKepPersistent.
class CKepStorable {
public:
    virtual ~CKepStorable() = default;
    virtual void Serialize(CKepArchive&) {}

protected:
    CKepStorable() = default;
    CKepStorable(const CKepStorable&) = default;
    CKepStorable& operator=(const CKepStorable&) = default;
};
