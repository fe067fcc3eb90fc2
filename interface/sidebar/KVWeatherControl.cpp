/*
 * Shows the current weather as a small layered picture with a descriptive tooltip. Refresh copies
 * the region's weather into the control after each game minute, and drawing and tooltip work from
 * that copy, not from the scenario. The picture is put together at each drawing from layers that
 * are loaded once and shared.
 */
#include "interface/sidebar/KVWeatherControl.h"

#include "foundation/ThreadResource.h"
#include "game/GameDocument.h"
#include "game/GameEventThread.h"
#include "game/ScenarioDocument.h"
#include "interface/sidebar/SideBarArtFiles.h"
#include "interface/sidebar/SideBarPictures.h"
#include "mapview/image/AlphaBitmap.h"
#include "platform/framework/CDC.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"

#include <array>
#include <optional>
#include <vector>

namespace {

// These tables are indexed by sunState, baseType, strength and groundType in turn, so the order of
// their entries matters. The empty first ground text makes the tooltip leave out its ground line.
constexpr std::array<const char*, 6> kWeatherLightTexts{"Night", "Dawn", "Dawn", "Day", "Dusk", "Dusk"};
constexpr std::array<const char*, 4> kWeatherKindTexts{"cloud", "rain", "fog", "snow"};
constexpr std::array<const char*, 5> kWeatherAmountTexts{"None", "Light", "Moderate", "Heavy",
                                                         "Clear Pattern"};
constexpr std::array<const char*, 5> kWeatherGroundTexts{"", "Muddy", "Quagmire", "Snow", "Ice"};

// The entry of a table, or an empty text for a value the table lacks.
template <std::size_t Size>
std::string WeatherText(const std::array<const char*, Size>& table, int32_t value) {
    return value >= 0 && std::size_t(value) < Size ? table[std::size_t(value)] : "";
}

// One layer of pictures, loaded and brought to the picture size on first use; a picture that could not
// be loaded stays empty.
template <std::size_t Size>
std::array<AlphaBitmap, Size> LoadWeatherLayer(const std::array<const char*, Size>& files) {
    std::array<AlphaBitmap, Size> pictures;
    for (std::size_t index = 0; index < Size; ++index) {
        // A failed picture keeps its place in the array, so the indices of the others still match
        // their values.
        if (!SideBarPictures::LoadAlpha(pictures[index], files[index]))
            continue;
        if (pictures[index].GetWidth() != KVWeatherControl::kPictureSize ||
            pictures[index].GetHeight() != KVWeatherControl::kPictureSize)
            pictures[index].Resample(KVWeatherControl::kPictureSize, KVWeatherControl::kPictureSize);
    }
    return pictures;
}

// The initialisers load every layer as soon as one object is made, so the first drawing bears the
// whole cost.
struct WeatherPictures {
    std::array<AlphaBitmap, 4> dayBase = LoadWeatherLayer(SideBarArtFiles::kDayBase);
    std::array<AlphaBitmap, 4> nightBase = LoadWeatherLayer(SideBarArtFiles::kNightBase);
    std::array<AlphaBitmap, 5> ground = LoadWeatherLayer(SideBarArtFiles::kGround);
    std::array<AlphaBitmap, 3> rain = LoadWeatherLayer(SideBarArtFiles::kRain);
    std::array<AlphaBitmap, 3> fog = LoadWeatherLayer(SideBarArtFiles::kFog);
    std::array<AlphaBitmap, 3> snow = LoadWeatherLayer(SideBarArtFiles::kSnow);
};

// Process-wide, loaded on the first drawing and kept until exit.
const WeatherPictures& TheWeatherPictures() {
    static const WeatherPictures pictures;
    return pictures;
}

// The picture of a table at the index; null past the table or when it could not be loaded.
template <std::size_t Size>
const AlphaBitmap* WeatherPicture(const std::array<AlphaBitmap, Size>& pictures, int32_t index) {
    if (index < 0 || std::size_t(index) >= Size || pictures[std::size_t(index)].GetPixelCount() == 0)
        return nullptr;
    return &pictures[std::size_t(index)];
}

const AlphaBitmap* WeatherSkyPicture(const WeatherPictures& pictures, const HourlyWeather& weather) {
    // Strength 1 is the first picture, so 1 to 3 map to 0 to 2. Strength 0 or 4 falls outside the
    // table and gives no sky layer.
    const int32_t index = weather.strength - 1;
    switch (weather.baseType) {
    case HourlyWeather::kRain:
        return WeatherPicture(pictures.rain, index);
    case HourlyWeather::kFog:
        return WeatherPicture(pictures.fog, index);
    case HourlyWeather::kSnow:
        return WeatherPicture(pictures.snow, index);
    default:
        return nullptr;
    }
}

AlphaBitmap ComposeWeatherPicture(const HourlyWeather& weather) {
    const WeatherPictures& pictures = TheWeatherPictures();
    const bool night =
        weather.lightType == HourlyWeather::kNightMorning || weather.lightType == HourlyWeather::kEvening;
    // Under the clear-skies type the strength picks the base picture itself; other types use base
    // 0 and show their strength in the sky layer.
    const int32_t baseIndex = weather.baseType == HourlyWeather::kClearSkies ? weather.strength : 0;
    const AlphaBitmap* base = WeatherPicture(night ? pictures.nightBase : pictures.dayBase, baseIndex);
    const int size = KVWeatherControl::kPictureSize;
    // The base is copied because the layers are blended into it and the shared pictures must stay
    // unchanged. A missing base becomes an opaque black square, so there is still something to
    // blend onto.
    AlphaBitmap picture =
        base ? *base
             : AlphaBitmap(size, size, std::vector<std::uint32_t>(std::size_t(size) * size, 0xFF000000));
    // Ground goes on before sky, so that rain, fog or snow lies over it.
    if (const AlphaBitmap* ground = WeatherPicture(pictures.ground, weather.groundType))
        picture.BlendOver(*ground);
    if (weather.strength > 0)
        if (const AlphaBitmap* sky = WeatherSkyPicture(pictures, weather))
            picture.BlendOver(*sky);
    return picture;
}

} // namespace

void KVWeatherControl::Create(int x, int y, WGContainerControl* parent) {
    // Attaching brings the later updates; the direct Refresh supplies the weather to show until
    // the first of them.
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->Attach(this);
    Refresh();
    WGControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
}

KVWeatherControl::~KVWeatherControl() = default;

void KVWeatherControl::ReceiveNotification(int32_t code, void*) {
    if (code == GameEventThread::kAfterMinute)
        Refresh();
}

bool KVWeatherControl::TakesQueued(int32_t code) const {
    return code == GameEventThread::kAfterMinute;
}

void KVWeatherControl::Refresh() {
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    const ScenWeatherRegion* region = scenario ? scenario->GetWeatherRegion() : nullptr;
    if (!region)
        return;
    // Only a game document has a step lock. The optional keeps it held until the function returns,
    // so the weather and the visibility range are both read under it.
    std::optional<ThreadResourceLock> stepLock;
    if (auto* game = dynamic_cast<GameDocument*>(document))
        stepLock.emplace(game->GetStepLock());
    HourlyWeather weather;
    region->GetWeatherNow(weather);
    // Unchanged weather ends here without a redraw. Before the first reading m_weather is empty
    // and equals nothing, so the first one always goes through.
    if (m_weather == weather)
        return;
    m_weather = weather;
    m_visibility = RoundVisibility(scenario->GetVisibilityRange());
    m_toolTip = DescribeWeather(weather, m_visibility);
    Invalidate();
}

// Rounds to the nearest hundred with an exact half going down: 1250 gives 1200, 1251 gives 1300.
int32_t KVWeatherControl::RoundVisibility(int32_t metres) {
    return (metres + 49) / 100 * 100;
}

// With sunState 3, strength 2, baseType 1, groundType 1 and visibility 1300 the lines read "Day",
// "Moderate rain", "Ground: Muddy" and "Visibility: 1300m ". Strength 0 gives "Clear skies"
// whatever the type, so the table's "None" is not used here. A value outside a table adds no text.
std::string KVWeatherControl::DescribeWeather(const HourlyWeather& weather, int32_t visibility) {
    std::string sky;
    if (weather.strength == 0) {
        sky = "Clear skies";
    } else {
        sky = WeatherText(kWeatherAmountTexts, weather.strength);
        const std::string kind = WeatherText(kWeatherKindTexts, weather.baseType);
        if (!sky.empty() && !kind.empty())
            sky += " ";
        sky += kind;
    }
    std::string text = WeatherText(kWeatherLightTexts, weather.sunState) + "\n" + sky;
    const std::string ground = WeatherText(kWeatherGroundTexts, weather.groundType);
    if (!ground.empty())
        text += "\nGround: " + ground;
    return text + "\nVisibility: " + std::to_string(visibility) + "m ";
}

// No tooltip at all rather than an empty one before the weather is known.
const char* KVWeatherControl::GetToolTipText() {
    // The pointer refers to the control's own string and holds only until Refresh next replaces
    // it.
    return m_toolTip.empty() ? nullptr : m_toolTip.c_str();
}

void KVWeatherControl::Draw(CDC* dc) {
    const CRect client = GetClientRect();
    dc->Draw3dRect(&client, RGB(0, 0, 0), RGB(0, 0, 0));
    // Until a weather has been read only the black frame is drawn; the picture sits one pixel
    // inside it.
    if (!m_weather)
        return;
    DrawWeather(dc, 1, 1, *m_weather);
}

void KVWeatherControl::DrawWeather(CDC* dc, int x, int y, const HourlyWeather& weather) {
    ComposeWeatherPicture(weather).Draw(dc, x, y);
}
