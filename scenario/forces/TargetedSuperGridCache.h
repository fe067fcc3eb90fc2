#pragma once

// The enemy strength a task's force can reach, summed over large blocks of grid cells; worked
// out at most once a game minute, owned by the task or a doctrine and built on first use.
class TargetedSuperGridCache {
public:
    TargetedSuperGridCache() = default;
    TargetedSuperGridCache(const TargetedSuperGridCache&) = delete;
    TargetedSuperGridCache& operator=(const TargetedSuperGridCache&) = delete;
};
