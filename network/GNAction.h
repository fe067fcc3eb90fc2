#pragma once

#include "persistence/CKepStorable.h"

#include <cstdint>
#include <functional>
#include <memory>

class CKepArchive;
class CKepDatabase;

// Something a player does that the game event thread carries out: it travels in its serialised
// form, and only the copy read back from that form is executed.
class GNAction : public CKepStorable {
public:
    static constexpr int32_t kClassID = 100;

    virtual int32_t GetClass() const = 0;
    void Serialize(CKepArchive&) override {}
    // On the game event thread only.
    virtual void Execute() = 0;

    // The class id, then the fields; references resolve in the database.
    std::string ToWire(CKepDatabase* database) const;
    // A new action of the class the bytes name, read from them; throws CKepBadDataException when
    // the class is unknown or the fields are damaged.
    static std::unique_ptr<GNAction> FromWire(const std::string& bytes, CKepDatabase* database);

    using Factory = std::function<std::unique_ptr<GNAction>()>;
    static void Register(int32_t classID, Factory factory);
};
