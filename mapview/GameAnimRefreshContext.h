#pragma once

class KSMapViewOptions;

// What animated map objects draw through, so that they never touch the platform: the display options
// of the view being drawn, and the conversions and drawing of the platform's own context.
class GameAnimRefreshContext {
public:
    explicit GameAnimRefreshContext(KSMapViewOptions* options) : m_options(options) {}
    virtual ~GameAnimRefreshContext() = default;
    GameAnimRefreshContext(const GameAnimRefreshContext&) = delete;
    GameAnimRefreshContext& operator=(const GameAnimRefreshContext&) = delete;

    KSMapViewOptions* GetOptions() const { return m_options; }

private:
    KSMapViewOptions* m_options;
};
