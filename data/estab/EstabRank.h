#pragma once

#include "persistence/CKepArchive.h"
#include "persistence/CKepStorable.h"

#include <string>

// One rank of a service, as commanders are ranked. Stored as the two texts in order.
class EstabRank : public CKepStorable {
public:
    EstabRank() = default;
    EstabRank(std::string name, std::string secondText)
        : name(std::move(name)), secondText(std::move(secondText)) {}

    void Serialize(CKepArchive& archive) override {
        archive.SerializeString(name);
        archive.SerializeString(secondText);
    }

    bool operator==(const EstabRank& other) const {
        return name == other.name && secondText == other.secondText;
    }

    std::string name;
    std::string secondText;
};
