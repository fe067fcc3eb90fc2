#pragma once

#include "persistence/CKepPersistent.h"

#include <cstdint>
#include <string>

// Common base of the named templates of the order of battle: sides, nations, services, force
// templates, equipment and ammunition. The game only reads them; a scenario names them by ID
// pointer.
class Estab : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(Estab)

public:
    static constexpr int32_t kClassID = 45;

    void Serialize(CKepArchive& archive) override;

    // Removes the object from its database. Kinds first undo the links that other templates hold
    // to it, so that the database stays consistent.
    virtual void Delete();
    // Whether this object holds a reference to the stored object with that object ID; the owners
    // of images answer for their images.
    virtual bool References(int32_t objectID) const;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(std::string description);

protected:
    Estab() = default;

private:
    std::string m_name;
    std::string m_description;
};
