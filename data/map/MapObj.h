#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <atomic>
#include <cstdint>

class MapCode;

// A node of a map's tree: the map root, a layer group, a layer, or a drawn feature. Each knows the
// container that holds it.
class MapObj : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(MapObj)

public:
    static constexpr int32_t kClassID = 25;

    void Serialize(CKepArchive& archive) override;

    // Layer ID 0 to 58 of a container; 0 for a feature.
    virtual int32_t GetLayerID() const { return 0; }
    virtual void Accept(MapCode& visitor) = 0;

    // Null for the map root and for an object not yet added to a container.
    MapObj* GetParent() const { return m_parent.Get(); }
    void SetParent(MapObj* container);

    // Not stored: every object is enabled when read. A disabled feature is left out when its
    // layer is rasterised; the scenario disables the line of a destroyed crossing.
    bool IsEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
    void SetEnabled(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }

protected:
    MapObj() = default;

private:
    CKepIDPtr<MapObj> m_parent;
    // The scenario's thread switches it while the interface thread may draw the line.
    std::atomic<bool> m_enabled = true;
};
