#pragma once

class KSMapViewOptions;
class ProfileStore;

// The map views' display options in the per-user settings, section "View Options": whether forces
// show as military symbols, whether the grid shows, and the symbol style. Each is read with the
// view's present value as its default.
class ViewOptionsStore {
public:
    static constexpr const char* kSection = "View Options";

    static void Read(ProfileStore& settings, KSMapViewOptions& options);
    static void Save(ProfileStore& settings, const KSMapViewOptions& options);
};
