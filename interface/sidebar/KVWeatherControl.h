#pragma once

#include "foundation/KSObserver.h"
#include "scenario/core/HourlyWeather.h"
#include "wgui/controls/WGControl.h"

#include <optional>
#include <string>

// A small picture of the hour's sky, ground and light, layered from the weather pictures, with a
// tooltip that spells the weather out. Only a new hourly record changes it.
class KVWeatherControl : public WGControl, public KSObserver {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;
    // The pictures' size inside the frame.
    static constexpr int kPictureSize = 62;

    // Follows the game document, reads the weather and places the control.
    void Create(int x, int y, WGContainerControl* parent);
    ~KVWeatherControl() override;

    // Takes up the active region's current record; nothing happens while it is the one shown.
    void Refresh();
    void Draw(CDC* dc) override;
    // The layered picture of a record, 62 x 62 at (x, y); a value a picture table lacks draws no
    // picture for its layer.
    static void DrawWeather(CDC* dc, int x, int y, const HourlyWeather& weather);
    // Null (no tooltip) before the weather is known.
    const char* GetToolTipText() override;
    void ReceiveNotification(int32_t code, void* data) override;
    bool TakesQueued(int32_t code) const override;

    int32_t GetVisibility() const { return m_visibility; }
    const std::optional<HourlyWeather>& GetShownWeather() const { return m_weather; }

    // Whole metres to the nearest hundred, halves down.
    static int32_t RoundVisibility(int32_t metres);
    // The tooltip of a record: light, sky, the ground when it has a name, and the visibility.
    static std::string DescribeWeather(const HourlyWeather& weather, int32_t visibility);

private:
    std::optional<HourlyWeather> m_weather;
    int32_t m_visibility = 0;
    std::string m_toolTip;
};
