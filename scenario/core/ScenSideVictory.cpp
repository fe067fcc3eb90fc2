// The side's score: the enemy losses it has inflicted, its objectives, the victory ratios and the
// result at the end of the game with the superior commander's letter.

#include "scenario/core/ScenSide.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

namespace {
// Held in 64 bits so that points multiplied by it cannot wrap.
constexpr int64_t kPercent = 100;

// The cast yields null for a null pointer and for equipment that is not a weapon, so both give
// false.
bool IsIndirectFireWeapon(const EstabEquipment* equipment) {
    const auto* weapon = dynamic_cast<const EstabWeapon*>(equipment);
    return weapon && weapon->IsIndirectFireType();
}

// The share of the full score as a ratio, at most 1.0.
CKepFloat RatioOfPercent(int64_t percent) {
    // 50 percent becomes 50 * 4096 / 100 = 2048, which is 0.5 in 20.12; 150 percent is cut to
    // 4096, which is 1.0.
    return CKepFloat::FromRaw(
        HoldVictoryPoints(std::min<int64_t>(percent * CKepFloat::kOne / kPercent, CKepFloat::kOne)));
}

// Ratios lie between 0 and 1.0; those of a damaged file may not, and their difference is then held
// to the range of a 20.12 value.
CKepFloat RatioDifference(CKepFloat own, CKepFloat enemy) {
    // The raw values are subtracted in 64 bits, so the difference cannot wrap before it is held.
    return CKepFloat::FromRaw(HoldVictoryPoints(int64_t{own.GetRaw()} - enemy.GetRaw()));
}

// One text for each camp; GetEndGameLetter picks the member by IsNotAxis.
struct EndGameTexts {
    const char* axis;
    const char* other;
};

constexpr EndGameTexts kSignatures{"Field Marshall Konrad Selwig\nCommander Army Group Hallen",
                                   "Field Marshall Sir Edwin Pellbrook\nCommander 14th Army Group"};

// By result level.
constexpr std::array<EndGameTexts, 5> kLetters{{
    {"Heartiest Congratulations Commander, you have won a decisive victory!\n  Your operations to defeat "
     "the enemy in and around Veldmark have been conducted in a masterly fashion. The Marshal has confirmed "
     "my recommendation for your promotion effective immediately and that you be awarded the Knight's Cross "
     "for outstanding service.",
     "Heartiest Congratulations Commander, you have won a decisive victory!\n  I was thrilled to hear the "
     "grand news of your smashing victory at Veldmark. On to final victory!  (And by the way, my "
     "recommendation for your well-deserved promotion and Knighthood is on its way to the Palace.)"},
    {"Congratulations Commander, you have won a marginal victory.\n  The enemy's superiority on this front "
     "has been checked temporarily and we now have an opportunity to regroup. On the basis of your success "
     "I have recommended a promotion for you.",
     "Congratulations Commander, you have won a marginal victory.\n  The news of your victory at Veldmark "
     "is heartening. For your persistence and drive in achieving this success I have nominated you for a "
     "promotion."},
    {"The battle has ended in stalemate.\n  The battle has ended in stalemate.  I am relieved that the "
     "enemy around Veldmark has finally been checked, but I must warn you that some at HQ are beginning to "
     "doubt whether you are the right man for the job.  Remember, neither you nor I can afford another "
     "result such as this!",
     "The battle has ended in stalemate.\n  I cannot conceal my disappointment at the outcome of the "
     "battle. I will continue to resist attempts by our colleagues to interfere with my command but I fear "
     "the PM may demand action if results do not improve."},
    {"You have been defeated.\n  You are to report to my HQ immediately to explain how the enemy was able "
     "to defeat your forces at Veldmark. I have a new and challenging assignment for you. Be sure to pack "
     "plenty of warm clothing!",
     "You have been defeated.\n  I am formally ordering you to call off the offensive as it has become "
     "clear that the enemy has succeeded in regaining the initiative around Veldmark. A security Bn in "
     "Barbados awaits you."},
    {"Dumkopf!!!\n  What do you mean the enemy has broken through our positions at Veldmark and is "
     "continuing to advance in strength? Unfortunately, news of the debacle has reached the top and I "
     "understand a car has been sent for you. I can do nothing in this situation.",
     "Fool!!!\n  I have just been informed by General Harrowby of the true extent of the debacle you have "
     "perpetrated in your pathetic attempt at Veldmark. I understand there is a junior position available "
     "in the Reyjavik fish cannery. Pack your bags!!!"},
}};
} // namespace

void ScenSide::SetLossValue(int32_t kind, int32_t value) {
    StoreField(m_lossValues[LossIndex(kind)], value);
}

void ScenSide::SetLossMaximum(int32_t kind, int32_t maximum) {
    StoreField(m_lossMaxima[LossIndex(kind)], maximum);
}

void ScenSide::SetObjectivePointsTotal(int32_t points) {
    StoreField(m_objectivePointsTotal, points);
}

void ScenSide::SetExplicitMaximum(int32_t points) {
    StoreField(m_explicitMaximum, points);
}

// Adds in 64 bits and then holds the sum, so a long game cannot wrap the tally. It does not mark
// the side as changed; the callers do that once, after their last addition.
void ScenSide::AddLosses(int32_t kind, int64_t count) {
    int32_t& tally = m_lossCounts[LossIndex(kind)];
    tally = HoldVictoryPoints(tally + count);
}

void ScenSide::AddFirstKindLosses(int32_t count) {
    AddLosses(kLossPersonnel, count);
    Changed();
}

// Sorts n lost items into the loss kinds. Equipment that fits none of the cases adds nothing,
// though the side is still marked as changed.
void ScenSide::AddEquipmentLoss(const EstabEquipment* item, int32_t n) {
    if (const auto* vehicle = dynamic_cast<const EstabVehicle*>(item)) {
        // Self-propelled artillery counts through the indirect fire weapons it carries and not as
        // a vehicle: three lost vehicles with one such gun each add 3 to indirect fire and 0 to
        // vehicles. This case must come before the test for combat vehicles, or a type that passes
        // both would be tallied as a vehicle.
        if (vehicle->GetVehicleFigures().vehicleType == kVehicleSelfPropelledArtillery) {
            for (const EstabSubEquipment& carried : vehicle->GetSubEquipment())
                if (IsIndirectFireWeapon(carried.item.Get()))
                    AddLosses(kLossIndirectFire, int64_t{n} * carried.quantity);
        } else if (vehicle->IsCombatVehicleType()) {
            AddLosses(kLossVehicles, n);
        }
    } else if (IsIndirectFireWeapon(item)) {
        AddLosses(kLossIndirectFire, n);
    }
    Changed();
}

// Only the tallies go back to 0; the values and maxima that turn them into points stay.
void ScenSide::ResetLossCounts() {
    m_lossCounts.fill(0);
    Changed();
}

// The maximum limits the number of losses, not the points: with a value of 2, a maximum of 100 and
// 150 losses the score is 2 * 100 = 200. The tally itself keeps the full 150.
int32_t ScenSide::GetLossPoints(int32_t kind) const {
    const size_t index = LossIndex(kind);
    return HoldVictoryPoints(int64_t{m_lossValues[index]} *
                             std::min(m_lossMaxima[index], m_lossCounts[index]));
}

// The points for reaching the maximum in every kind. A kind worth 2 with a maximum of 100 and one
// worth 5 with a maximum of 20 bring 200 + 100 = 300.
int32_t ScenSide::GetMaxLossPoints() const {
    int64_t points = 0;
    for (size_t index = 0; index < kLossKinds; ++index)
        points += int64_t{m_lossValues[index]} * m_lossMaxima[index];
    return HoldVictoryPoints(points);
}

int32_t ScenSide::GetFullVictoryPoints() const {
    return HoldVictoryPoints(int64_t{GetMaxLossPoints()} + m_objectivePointsTotal);
}

// An explicit maximum of 0 means that none is set, and the sum of loss and objective points takes
// its place.
int32_t ScenSide::GetMaxVictoryPoints() const {
    return m_explicitMaximum != 0 ? m_explicitMaximum : GetFullVictoryPoints();
}

// Also 0 when there is no first command or it has no top force, which ComputeVictoryRatios treats
// as a defeat.
int32_t ScenSide::GetCommandPersonnel() const {
    const ScenRealForce* force = GetTopForceOfFirstCommand();
    return force ? force->GetCount() : 0;
}

// Scores this side alone; UpdateVictoryRatio sets the two sides' results against each other. The
// collapse of a side, by surrender or by a command without men, overrides the points.
ScenSide::VictoryRatios ScenSide::ComputeVictoryRatios() const {
    const VictoryRatios lost{};
    const VictoryRatios won{CKepFloat(1), CKepFloat(1), 100};
    const ScenSide* enemy = GetEnemySide();
    // The side's own collapse is tested before the enemy's. If both have collapsed, each gets the
    // lost result and the differences come out as 0 rather than as a win for both.
    if (GetSurrenderState() == kSurrendered || GetCommandPersonnel() == 0)
        return lost;
    if (enemy && (enemy->GetSurrenderState() == kSurrendered || enemy->GetCommandPersonnel() == 0))
        return won;
    const int64_t maximum = GetMaxVictoryPoints();
    // Without points to win there is no share to work out, and the division below would be by 0.
    if (maximum == 0)
        return lost;
    const int64_t lossPoints = int64_t{GetLossPoints1()} + GetLossPoints2() + GetLossPoints3();
    // The division drops the fraction: 150 loss points and 100 earned against a maximum of 400
    // give 25000 / 400 = 62 percent, and from that a ratio of 2539 / 4096, about 0.62.
    const int64_t raw = HoldVictoryPoints(lossPoints + m_objectivePointsEarned) * kPercent / maximum;
    VictoryRatios ratios;
    ratios.percent = HoldVictoryPoints(std::min(raw, kPercent));
    ratios.ratio = RatioOfPercent(raw);
    // An open offer of surrender decides only the second ratio; percent and the first ratio still
    // follow the points. Without an offer the second ratio uses the objective points held now in
    // place of those earned.
    if (GetSurrenderState() == kSurrenderOffered)
        ratios.secondRatio = CKepFloat();
    else if (enemy && enemy->GetSurrenderState() == kSurrenderOffered)
        ratios.secondRatio = CKepFloat(1);
    else
        ratios.secondRatio =
            RatioOfPercent(HoldVictoryPoints(lossPoints + m_objectivePointsHeld) * kPercent / maximum);
    return ratios;
}

// Works from the objective points that UpdateVictoryConditions last stored on each side, so that
// must run first for a current result. Only this side's differences are written; the enemy needs
// its own call. Without an enemy side the old differences stay.
void ScenSide::UpdateVictoryRatio() {
    const ScenSide* enemy = GetEnemySide();
    if (!enemy)
        return;
    const VictoryRatios own = ComputeVictoryRatios();
    const VictoryRatios enemies = enemy->ComputeVictoryRatios();
    // Positive when this side is ahead: 62 percent against 40 gives 2539 - 1638 = 901, about 0.22.
    m_victoryRatioDifference = RatioDifference(own.ratio, enemies.ratio);
    m_secondRatioDifference = RatioDifference(own.secondRatio, enemies.secondRatio);
    Changed();
    Notify(kVictoryRatiosUpdated, this);
}

// Reads the difference stored by UpdateVictoryRatio and does not work it out again.
VictoryLevel ScenSide::GetResultLevel() const {
    return GetVictoryLevel(m_victoryRatioDifference);
}

VictoryLevel ScenSide::GetSecondResultLevel() const {
    return GetVictoryLevel(m_secondRatioDifference);
}

// The text comes from the stored difference while the percentage is computed afresh, so the two
// agree only if UpdateVictoryRatio has run since the last change to the score.
void ScenSide::FillEndGameResult(EndGameResult& result) const {
    result.sideName = GetName();
    result.resultText = kVictoryLevelNames[GetResultLevel()];
    result.victoryPercent = ComputeVictoryRatios().percent;
    // The result's array must have room for at least as many counts as the side keeps.
    std::copy(m_lossCounts.begin(), m_lossCounts.end(), std::begin(result.lossCounts));
}

// The result level is used directly as an index, so the order of the letters must match the values
// of VictoryLevel, and a new level needs a new letter.
void ScenSide::GetEndGameLetter(std::string& letter, std::string& signature) const {
    const auto pick = [this](const EndGameTexts& texts) { return IsNotAxis() ? texts.other : texts.axis; };
    signature = pick(kSignatures);
    letter = pick(kLetters[static_cast<size_t>(GetResultLevel())]);
}

void ScenSide::AddVictoryCondition(ScenVictoryCondition* condition) {
    m_victoryConditions.emplace_back(condition);
    Changed();
}

// A condition that is not in this side's list is left untouched, so one belonging to another side
// does not lose its side here.
void ScenSide::RemoveVictoryCondition(ScenVictoryCondition* condition) {
    if (!EraseFirstReference(m_victoryConditions, condition))
        return;
    condition->SetSide(nullptr);
    Changed();
}

// Searches from the back, so that of several conditions for one task the last added wins.
ScenVictoryCondition* ScenSide::FindVictoryCondition(const ScenTask* task) const {
    for (auto entry = m_victoryConditions.rbegin(); entry != m_victoryConditions.rend(); ++entry)
        if (ScenVictoryCondition* condition = entry->Get(); condition && condition->GetTask() == task)
            return condition;
    return nullptr;
}

// Only the condition that FindVictoryCondition picks is considered. The sum is taken in 64 bits so
// that two large values cannot wrap to a negative one; a bonus of 5 with a rate of -5 gives 0 and
// does not count as scoring.
bool ScenSide::HasScoringObjective(const ScenTask* task) const {
    const ScenVictoryCondition* condition = FindVictoryCondition(task);
    return condition && int64_t{condition->GetBonus()} + condition->GetPointsPerMinute() > 0;
}

// Supplies both objective totals of ComputeVictoryRatios: the earned points feed the percentage
// and the first ratio, the held points the second. The sums start from 0 on each call, so repeated
// calls do not pile up points here.
void ScenSide::UpdateVictoryConditions() {
    int64_t earned = 0;
    int64_t held = 0;
    for (const CKepIDPtr<ScenVictoryCondition>& entry : m_victoryConditions) {
        ScenVictoryCondition* condition = entry.Get();
        if (!condition)
            continue;
        // Check comes before the points are read, so that the totals reflect the condition as it
        // stands after this check.
        condition->Check();
        earned += condition->GetFinalPoints();
        held += condition->GetCurrentPoints();
    }
    // The sums are held to the range of the fields only here, so that a passing excess in the
    // middle of the list does not distort the total.
    m_objectivePointsEarned = HoldVictoryPoints(earned);
    m_objectivePointsHeld = HoldVictoryPoints(held);
    Changed();
}
