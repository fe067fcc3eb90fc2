// The map view's drawing of the sample map: a 1024 x 768 view at zoom shift 3 in the map's middle,
// drawn on an empty tile cache (the tiles drawn from the map in one visit, then copied out), and
// drawn again from the tiles the cache holds.
#include "data/map/Map.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/icons/GameArtFiles.h"
#include "persistence/CKepDatabase.h"
#include "platform/framework/CDC.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
constexpr int16_t kShift = 3;

// The sample map and a 32-bit picture of the view's size to draw into.
class SampleMapView {
public:
    SampleMapView() : m_folder(CORVANE_DATA_DIR) {
        GameArtFiles::RegisterResources();
        if (!m_database.Open("Maps/Sample.crm", CKepDatabase::kReadOnly))
            throw std::runtime_error("the sample map is missing");
        m_map = dynamic_cast<Map*>(m_database.LoadByID(Map::kClassID, 1));
        if (!m_map)
            throw std::runtime_error("the sample map holds no map");
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kViewWidth, -kViewHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_bitmap.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.SelectObject(&m_bitmap);
        const int left = ((m_map->GetSize().GetCX() >> kShift) - kViewWidth) / 2;
        const int top = ((m_map->GetSize().GetCY() >> kShift) - kViewHeight) / 2;
        m_view = CRect(left, top, left + kViewWidth, top + kViewHeight);
    }

    void Draw(MapOffscreenCache& cache) { cache.Draw(&m_dc, 0, 0, m_view, kShift); }
    Map* GetMap() const { return m_map; }

private:
    ScopedCurrentDirectory m_folder;
    CKepDatabase m_database;
    Map* m_map = nullptr;
    CBitmap m_bitmap;
    CDC m_dc;
    CRect m_view;
};

SampleMapView& View() {
    static SampleMapView view;
    return view;
}

void BM_DrawOnEmptyCache(benchmark::State& state) {
    SampleMapView& view = View();
    for (auto _ : state) {
        MapOffscreenCache cache;
        cache.SetMap(view.GetMap(), MapOffscreenCache::kNoFile);
        view.Draw(cache);
        benchmark::DoNotOptimize(cache.GetTilesDrawn());
    }
}
BENCHMARK(BM_DrawOnEmptyCache)->Unit(benchmark::kMillisecond);

void BM_DrawFromCache(benchmark::State& state) {
    SampleMapView& view = View();
    MapOffscreenCache cache;
    cache.SetMap(view.GetMap(), MapOffscreenCache::kNoFile);
    view.Draw(cache);
    for (auto _ : state) {
        view.Draw(cache);
        benchmark::DoNotOptimize(cache.GetTilesDrawn());
    }
}
BENCHMARK(BM_DrawFromCache)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
