#pragma once

#include "data/map/MapObj.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <string>
#include <vector>

class MapVector;

// A node that holds other map objects in order: the map root, a layer group or a layer.
class MapContainer : public MapObj {
    KEP_DECLARE_PERSISTENT(MapContainer)

public:
    static constexpr int32_t kClassID = 26;

    void Serialize(CKepArchive& archive) override;

    int32_t GetLayerID() const override { return m_layerID; }
    void SetLayerID(int32_t layerID);
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);

    // Visits the children in order.
    void Accept(MapCode& visitor) override;
    // The first child that breaks the container's rules, or null.
    virtual MapObj* Validate() = 0;

    // The child must already be in this container's database.
    void AddChild(MapObj* child);
    int32_t GetChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // Loads the child; null for an index out of range or a child the file has lost.
    MapObj* GetChild(int32_t index) const;
    // The enabled polygons or polylines among the children, in order: what a rasteriser draws.
    std::vector<MapVector*> GetEnabledVectors() const;

protected:
    MapContainer() = default;
    MapContainer(int32_t layerID, std::string name);

    // The rule of the layers of drawn features: every child a vector of at least minimumPoints
    // points, none negative. Tells the user about the first child that breaks it.
    MapObj* ValidateVectors(int32_t minimumPoints, const char* minimumInWords, const char* kindName);

private:
    CKepVector<CKepIDPtr<MapObj>> m_children;
    int32_t m_layerID = 0;
    std::string m_name;
};
