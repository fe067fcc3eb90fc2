#include "data/route/MapLineOfSight.h"

#include "data/map/Map.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapRegionLayer.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/KSAutoCleanup.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {
using LineBuffer = std::vector<KSPoint<int32_t>>;

// Most lines are detection lines, held by the visibility range to well under this many points;
// longer ones make the buffer grow.
constexpr size_t kInitialLinePoints = 1000;
constexpr int32_t kEyeHeight = 2;
constexpr int32_t kFullRange = 9999;
// A layer stands in the way when the sight line passes lower than this above the ground.
constexpr int32_t kLowSight = 3;
constexpr int32_t kObstacleAllowance = 2;
constexpr int32_t kUrbanCellsThatCut = 4;
constexpr CKepFloat kBelowGroundLoss = CKepFloat::FromRaw(819); // 0.2
constexpr CKepFloat kLostVisibility = CKepFloat::FromRaw(41);   // 0.01
// The largest cell whose share of a range of 1 metre, with a step's other losses, stays clear of
// wrapping round.
constexpr int32_t kLargestBoundedCell = 100000;
// The road rule applies to the last points before the target's extent.
constexpr int32_t kRoadRulePoints = 2;

class LineBufferDeleter : public KSAutoCleanup::BaseDeleter {
public:
    explicit LineBufferDeleter(LineBuffer* buffer) : m_buffer(buffer) {}

    void Delete() override {
        delete m_buffer;
        m_buffer = nullptr;
    }

private:
    LineBuffer* m_buffer;
};

// The calling thread's buffer, made on first use and freed at program exit.
LineBuffer& GetThreadLineBuffer() {
    thread_local LineBuffer* buffer = nullptr;
    if (!buffer) {
        buffer = new LineBuffer();
        buffer->reserve(kInitialLinePoints);
        KSAutoCleanup::Instance().Add(std::make_unique<LineBufferDeleter>(buffer));
    }
    return *buffer;
}

// The layers of the Urban group.
bool IsUrban(const MapRegionLayer* layer) {
    const int32_t id = layer->GetLayerID();
    return id >= MapLayerID::kCity && id <= MapLayerID::kIndustrial;
}

// The range with both extents, held within 32 bits for absurd extents.
int32_t SumOfExtents(int32_t range, int32_t observerExtent, int32_t targetExtent) {
    const int64_t sum = int64_t{range} + observerExtent + targetExtent;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
// The line's step count n as a 20.12 value, in 64 bits: the same bits as 20.12 arithmetic gives
// wherever that does not wrap round.
int64_t CountLineSteps(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target, int32_t cellSize) {
    return (int64_t{(target - observer).GetLength()} << CKepFloat::kFractionBits) / cellSize;
}

// The points after the observer's on a line of the step count.
int64_t CountAppendedPoints(int64_t steps) {
    return std::max<int64_t>((steps + CKepFloat::kOne - 1) >> CKepFloat::kFractionBits, 0);
}
} // namespace

// One walk along a sight line: the height of the sight line above the map and the visibility left.
class MapLineOfSight::Walk {
public:
    CKepFloat weather;
    KSPoint<int32_t>* points = nullptr;
    int32_t count = 0;
    CKepFloat slope;
    CKepFloat stepLoss;
    CKepFloat height;
    int32_t skip = 0;
    int32_t last = 0;
    CKepFloat value;

    Walk(const MapLineOfSight& sight, const MapSightRequest& request, bool heightTest)
        : m_sight(sight), m_sightClass(request.sightClass),
          m_roadColumn(request.targetFormation == MapSightRequest::kRoadColumnFormation),
          m_heightTest(heightTest) {}

    // A point within the observer's own extent: only the sight line moves on.
    void Pass() { height += slope; }

    // Takes the losses of point i; false when the line is cut there.
    bool Examine(int32_t i) {
        height += slope;
        const MapTerrainCellRecord& record = m_sight.GetRecordAt(points[i]);
        const int32_t clearance = std::max(ToInt(height - CKepFloat(record.altitude)), 0);
        const MapRegionLayer* feature = Blocking(record.featureLayer, clearance);
        const MapRegionLayer* vegetation = Blocking(record.vegetationLayer, clearance);
        const bool urban = feature && IsUrban(feature);
        if (urban && ++m_urbanCells >= kUrbanCellsThatCut)
            return false;
        if (CKepFloat(record.altitude) > height)
            m_below = kBelowGroundLoss;
        value -= stepLoss + m_below;
        if (record.roadLayer && m_roadColumn && i >= last - kRoadRulePoints) {
            value -= Loss(record.roadLayer, 1);
            value -= Loss(feature, urban ? 2 : 5);
            value -= Loss(vegetation, feature ? 10 : 5);
        } else {
            value -= Loss(feature, 1);
            value -= Loss(vegetation, feature ? 2 : 1);
        }
        return value > kLostVisibility;
    }

private:
    // The layer when it stands in the sight line's way, else null.
    const MapRegionLayer* Blocking(const MapRegionLayer* layer, int32_t clearance) const {
        if (!layer || (m_heightTest && clearance >= kLowSight &&
                       layer->GetObstacleHeight() <= clearance - kObstacleAllowance))
            return nullptr;
        return layer;
    }

    // The layer's loss for the sight class, divided; nothing for no layer.
    CKepFloat Loss(const MapRegionLayer* layer, int32_t divisor) const {
        if (!layer)
            return CKepFloat();
        return CKepFloat::FromRaw(layer->GetSightLoss(m_sightClass).GetRaw() / divisor);
    }

    const MapLineOfSight& m_sight;
    int32_t m_sightClass;
    bool m_roadColumn;
    bool m_heightTest;
    int32_t m_urbanCells = 0;
    CKepFloat m_below;
};

const MapTerrainCellRecord& MapLineOfSight::GetRecordAt(const KSPoint<int32_t>& point) const {
    return m_table.GetCellRecord(m_table.GetCellIndex(point));
}

CKepFloat MapLineOfSight::GetLineCells(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target,
                                       KSPoint<int32_t>*& points, int32_t& count) const {
    LineBuffer& buffer = GetThreadLineBuffer();
    const int32_t cellSize = m_table.GetCellSize();
    if (observer == target || cellSize <= 0) {
        buffer.assign({observer, target});
    } else {
        const int64_t steps = CountLineSteps(observer, target, cellSize);
        const auto stepOf = [steps](int32_t extent) {
            return steps == 0 ? 0 : (int64_t{extent} << (2 * CKepFloat::kFractionBits)) / steps;
        };
        const int64_t stepX = stepOf(target.GetX() - observer.GetX());
        const int64_t stepY = stepOf(target.GetY() - observer.GetY());
        const int64_t appended = CountAppendedPoints(steps);
        buffer.resize(static_cast<size_t>(1 + appended));
        buffer[0] = observer;
        for (int64_t k = 1; k <= appended; ++k)
            buffer[static_cast<size_t>(k)] = KSPoint<int32_t>(
                observer.GetX() + static_cast<int32_t>((k * stepX) >> CKepFloat::kFractionBits),
                observer.GetY() + static_cast<int32_t>((k * stepY) >> CKepFloat::kFractionBits));
        if (appended > 0)
            buffer.back() = target;
    }
    points = buffer.data();
    count = static_cast<int32_t>(buffer.size());
    if (observer == target)
        return CKepFloat();
    const int32_t rise = m_table.GetTerrainCodeAt(target) - (m_table.GetTerrainCodeAt(observer) + kEyeHeight);
    return FixedRatio(rise, count);
}

int32_t MapLineOfSight::GetSightCap(const MapSightRequest& request) const {
    struct CapRow {
        int32_t exposed[3];
    };
    static constexpr CapRow kLightWoods{{2000, 3000, 4000}};
    static constexpr CapRow kDense{{1000, 1500, 2000}};
    static constexpr CapRow kOpen{{kFullRange, kFullRange, kFullRange}};
    if (request.targetExposure < 0 || request.targetExposure > 2)
        return 0;
    const MapTerrainCellRecord& record = GetRecordAt(request.target);
    // Built-up ground decides before vegetation; a cell's other features never limit the distance.
    int32_t cover = MapLayerID::kNone;
    if (record.featureLayer && IsUrban(record.featureLayer))
        cover = MapLayerID::kUrban;
    else if (record.vegetationLayer)
        cover = record.vegetationLayer->GetLayerID();
    const CapRow* row = &kOpen;
    if (cover == MapLayerID::kLightWoods)
        row = &kLightWoods;
    else if (cover == MapLayerID::kWoods || cover == MapLayerID::kOrchard || cover == MapLayerID::kUrban)
        row = &kDense;
    return row->exposed[request.targetExposure];
}

MapLineOfSight::Reach MapLineOfSight::Prepare(const MapSightRequest& request, int32_t observerExtent,
                                              int32_t targetExtent, Walk& walk) const {
    const Map* map = m_table.GetMap();
    const int32_t cellSize = m_table.GetCellSize();
    if (!map || !m_table.HasCodes() || cellSize <= 0)
        return Reach::kOutOfSight;
    walk.weather = map->GetWeatherFactor(request.lightIndex);
    const CKepFloat visibility = map->GetVisibilityFactor(request.weatherIndex);
    const int32_t range =
        std::min(ToInt(CKepFloat(kFullRange) * walk.weather * visibility), GetSightCap(request));
    if (!(request.target - request.observer)
             .IsShorterThan(SumOfExtents(range, observerExtent, targetExtent)) ||
        range <= 0)
        return Reach::kOutOfSight;
    walk.slope = GetLineCells(request.observer, request.target, walk.points, walk.count);
    walk.stepLoss = FixedRatio(cellSize, range);
    walk.height = CKepFloat(GetRecordAt(walk.points[0]).altitude + kEyeHeight);
    GetExaminedPoints(walk.count, observerExtent, targetExtent, walk.skip, walk.last);
    walk.value = walk.weather;
    return walk.skip > walk.last ? Reach::kNothingExamined : Reach::kWalk;
}

int32_t MapLineOfSight::CountLinePoints(const KSPoint<int32_t>& observer,
                                        const KSPoint<int32_t>& target) const {
    const int32_t cellSize = m_table.GetCellSize();
    if (observer == target || cellSize <= 0)
        return 2;
    return static_cast<int32_t>(1 + CountAppendedPoints(CountLineSteps(observer, target, cellSize)));
}

void MapLineOfSight::GetExaminedPoints(int32_t count, int32_t observerExtent, int32_t targetExtent,
                                       int32_t& skip, int32_t& last) const {
    const int32_t cellSize = m_table.GetCellSize();
    const int32_t half = (cellSize + cellSize * 11 / 8) / 2;
    skip = (half + observerExtent - 1) / half;
    last = count - (targetExtent + half / 2) / half - 1;
}

CKepFloat MapLineOfSight::GetCeiling(const MapSightRequest& request, int32_t observerExtent,
                                     int32_t targetExtent) const {
    const Map* map = m_table.GetMap();
    const int32_t cellSize = m_table.GetCellSize();
    if (!map || !m_table.HasCodes() || cellSize <= 0)
        return CKepFloat();
    // Larger cells could make the distance's share itself wrap round.
    if (cellSize > kLargestBoundedCell)
        return CKepFloat::FromRaw(std::numeric_limits<int32_t>::max());
    const CKepFloat weather = map->GetWeatherFactor(request.lightIndex);
    // The target's cover can only shorten the range, and a shorter range takes more at each point.
    const int32_t range =
        ToInt(CKepFloat(kFullRange) * weather * map->GetVisibilityFactor(request.weatherIndex));
    if (range <= 0)
        return CKepFloat();
    const int32_t count = CountLinePoints(request.observer, request.target);
    int32_t skip = 0;
    int32_t last = 0;
    GetExaminedPoints(count, observerExtent, targetExtent, skip, last);
    const int64_t examined = std::max(std::min(count - 1, last) - std::max(skip, 0) + 1, 0);
    const int64_t ceiling = int64_t{weather.GetRaw()} - examined * FixedRatio(cellSize, range).GetRaw();
    return CKepFloat::FromRaw(
        static_cast<int32_t>(std::max<int64_t>(ceiling, std::numeric_limits<int32_t>::min())));
}

CKepFloat MapLineOfSight::Compute(const MapSightRequest& request, int32_t observerExtent,
                                  int32_t targetExtent) const {
    Walk walk(*this, request, true);
    switch (Prepare(request, observerExtent, targetExtent, walk)) {
    case Reach::kOutOfSight:
        return CKepFloat();
    case Reach::kNothingExamined:
        return walk.weather;
    case Reach::kWalk:
        break;
    }
    for (int32_t i = 0; i < walk.count && i <= walk.last; ++i) {
        if (i < walk.skip)
            walk.Pass();
        else if (!walk.Examine(i))
            return CKepFloat();
    }
    return walk.value;
}

void MapLineOfSight::ComputeProfile(const MapSightRequest& request, std::vector<MapSightProfileEntry>& out,
                                    int32_t observerExtent, int32_t targetExtent) const {
    out.clear();
    Walk walk(*this, request, false);
    const Reach reach = Prepare(request, observerExtent, targetExtent, walk);
    if (reach == Reach::kOutOfSight)
        return;
    for (int32_t i = 0; i < walk.count; ++i) {
        const KSPoint<int32_t>& point = walk.points[i];
        if (reach == Reach::kNothingExamined) {
            out.push_back({point, walk.weather});
        } else if (i < walk.skip) {
            walk.Pass();
            out.push_back({point, CKepFloat(1)});
        } else if (i > walk.last) {
            out.push_back({point, walk.value * walk.weather});
        } else if (walk.Examine(i)) {
            out.push_back({point, walk.value * walk.weather});
        } else {
            return;
        }
    }
}
