/*
 * Keeps an ordered list of child objects together with a layer ID and a name, and gives derived
 * classes the storing, walking and checking of those children. The loops reach a child through
 * GetChild, which can return null, so each of them copes with a missing child. The setters and
 * AddChild report an edit through Changed, while Serialize does not.
 */
#include "data/map/MapContainer.h"

#include "data/map/MapDataVersion.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapVector.h"
#include "foundation/KSAlert.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepException.h"

#include <string>

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(MapContainer, MapContainer::kClassID, MapObj::kClassID)

namespace {
// Files before data version 9 hold the layer ID in a word, later ones in a byte.
constexpr int32_t kByteLayerIDVersion = 9;
} // namespace

MapContainer::MapContainer(int32_t layerID, std::string name) : m_layerID(layerID), m_name(std::move(name)) {}

// The order of these calls is the file layout: base data, children, layer ID, name. Reading and
// writing share it, so a change here needs a version test like the one for the layer ID.
void MapContainer::Serialize(CKepArchive& archive) {
    MapObj::Serialize(archive);
    archive.SerializeStorable(m_children);
    if (GetMapLayoutVersion(archive) < kByteLayerIDVersion)
        archive.SerializeLong(m_layerID);
    else
        archive.SerializeAsByte(m_layerID);
    // Only reading is checked: an ID of 59 from a file throws here, before the name is read.
    if (!archive.IsStoring() && !MapLayerID::IsValid(m_layerID))
        throw CKepReadFailedException("map layer ID " + std::to_string(m_layerID) + " is not one of 0 to 58");
    archive.SerializeString(m_name);
}

void MapContainer::SetLayerID(int32_t layerID) {
    m_layerID = layerID;
    Changed();
}

void MapContainer::SetName(std::string name) {
    m_name = std::move(name);
    Changed();
}

void MapContainer::Accept(MapCode& visitor) {
    for (int32_t index = 0; index < GetChildCount(); ++index)
        if (MapObj* child = GetChild(index))
            child->Accept(visitor);
}

// The child must not be null, since it is used at once. It goes to the end of the list, which sets
// its place in every later walk.
void MapContainer::AddChild(MapObj* child) {
    child->SetParent(this);
    m_children.emplace_back(child);
    Changed();
}

MapObj* MapContainer::GetChild(int32_t index) const {
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)].Get();
}

std::vector<MapVector*> MapContainer::GetEnabledVectors() const {
    std::vector<MapVector*> vectors;
    for (int32_t index = 0; index < GetChildCount(); ++index) {
        // The cast gives null both for a lost child and for one that is not a vector, so one test
        // skips both.
        auto* vector = dynamic_cast<MapVector*>(GetChild(index));
        if (vector && vector->IsEnabled())
            vectors.push_back(vector);
    }
    return vectors;
}

MapObj* MapContainer::ValidateVectors(int32_t minimumPoints, const char* minimumInWords,
                                      const char* kindName) {
    for (int32_t index = 0; index < GetChildCount(); ++index) {
        MapObj* child = GetChild(index);
        // A child the file has lost is never drawn, so it breaks nothing.
        if (!child)
            continue;
        // A child of the wrong kind has no points at all.
        const auto* vector = dynamic_cast<const MapVector*>(child);
        // The count is tested before the points themselves. For a line layer, a child with one
        // point gives "Less than two points for MapLine".
        if (!vector || vector->GetPointCount() < minimumPoints) {
            KSInfo(std::string("Less than ") + minimumInWords + " points for " + kindName);
            return child;
        }
        if (!vector->IsValid()) {
            KSInfo(std::string("There is an illegal point in a ") + kindName);
            return child;
        }
    }
    return nullptr;
}
