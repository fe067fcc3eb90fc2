#pragma once

// Anything the map tools can select: forces, tasks, sides. The tool selections live in the front
// end, which the records below it cannot know; so the front end installs a hook that takes an
// object out of the selections, and a selected object calls it as it goes.
class ToolSelectable {
public:
    using DeselectHook = void (*)(ToolSelectable& object);

    ToolSelectable() = default;
    // A copy is a new object, not selected.
    ToolSelectable(const ToolSelectable&) {}
    ToolSelectable& operator=(const ToolSelectable&) { return *this; }
    virtual ~ToolSelectable();

    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

    // Installs the hook for every selectable object and returns the one it replaces; null lets a
    // selected object go without telling anyone.
    static DeselectHook SetDeselectHook(DeselectHook hook);

private:
    bool m_selected = false;
};
