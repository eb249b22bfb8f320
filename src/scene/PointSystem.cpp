// The point system: what a race event does to the car at once, what it pays after the race, the near-pass
// multipliers and the crime level of the player's car; and the money queue's two labels.
#include "scene/PointSystem.h"

#include <algorithm>
#include <limits>

#include "Lib3D/text/Sprite.h"
#include "app/Game.h"
#include "app/GameServices.h"
#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "profile/Achievements.h"
#include "profile/CGameSettings.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

constexpr int k_PointFont = 10;               // the language font the point messages would be written in
constexpr int k_GirlHalvingBusts = 3;         // the selected girl who halves the busted penalty
constexpr float k_NearMissNitroShare = 5.0f;  // % of the player's tank a near miss fills, whatever the combo
constexpr float k_Percent = 100.0f;
constexpr int k_FirstCategoryText = 1618;  // the summary lines' texts, one per category
constexpr int k_Categories = 7;

using PS = PointSystem;

Game* TheGame() { return g_pMainGameClass; }

// The race type of the running race, as its road map has it.
int RunningRaceType() { return g_carRace.map != nullptr ? g_carRace.map->m_raceType : g_carRace.raceType; }

bool ValidEvent(int event) { return event >= 0 && event < k_PointEventCount; }

}  // namespace

// The message string id, category and flag of each event, in event order.
const std::array<PS::SActionMessage, k_PointEventCount> PointSystem::k_ActionMessages = {{
    {1496, PS::EVENT_TYPE_NEAR_MISS, 0},  //  0 near miss with an oncoming car
    {1497, PS::EVENT_TYPE_SMASH, 0},      //  1 never sent
    {-1, PS::EVENT_TYPE_OTHER, 0},        //  2 drift step
    {-1, PS::EVENT_TYPE_OTHER, 0},        //  3 short drift
    {1498, PS::EVENT_TYPE_DRIFT, 0},      //  4 long drift
    {1499, PS::EVENT_TYPE_DRIFT, 0},      //  5 very long drift
    {1500, PS::EVENT_TYPE_DRIFT, 0},      //  6 drift to both edges
    {1501, PS::EVENT_TYPE_DRIFT, 0},      //  7 drift to one edge
    {-1, PS::EVENT_TYPE_DRIFT, 0},        //  8 every drift end
    {1502, PS::EVENT_TYPE_TAKEDOWN, 0},   //  9 takedown
    {1503, PS::EVENT_TYPE_TAKEDOWN, 0},   // 10 triple takedown
    {1504, PS::EVENT_TYPE_OTHER, 0},      // 11 traffic hit
    {1505, PS::EVENT_TYPE_OTHER, 0},      // 12 traffic wreck
    {1506, PS::EVENT_TYPE_JUMP, 0},       // 13 long jump
    {1508, PS::EVENT_TYPE_OTHER, 0},      // 14 cops escaped
    {1509, PS::EVENT_TYPE_TAKEDOWN, 0},   // 15 cop takedown
    {1510, PS::EVENT_TYPE_TAKEDOWN, 0},   // 16 cop takedown after three
    {1511, PS::EVENT_TYPE_OTHER, 1},      // 17 busted
    {1513, PS::EVENT_TYPE_OTHER, 0},      // 18 never sent
    {1515, PS::EVENT_TYPE_OTHER, 1},      // 19 the player's car wrecked
    {1520, PS::EVENT_TYPE_OTHER, 0},      // 20 never sent
    {1521, PS::EVENT_TYPE_OTHER, 0},      // 21 top speed
    {1522, PS::EVENT_TYPE_SMASH, 0},      // 22 object smashed
    {1523, PS::EVENT_TYPE_OTHER, 0},      // 23 took the lead
    {1524, PS::EVENT_TYPE_OTHER, 0},      // 24 lap in the lead
    {1525, PS::EVENT_TYPE_TAKEDOWN, 0},   // 25 traffic wreck at full nitro
    {1526, PS::EVENT_TYPE_OTHER, 0},      // 26 shortcut found
    {1527, PS::EVENT_TYPE_OTHER, 0},      // 27 carom
    {1528, PS::EVENT_TYPE_OTHER, 0},      // 28 close overtake
    {1535, PS::EVENT_TYPE_OTHER, 0},      // 29 point token A
    {1535, PS::EVENT_TYPE_OTHER, 0},      // 30 point token B
}};

PointSystem::PointSystem() {
    RefreshFont();
    ClearEvents();
}

PointSystem::~PointSystem() { m_fontSprite = nullptr; }

void PointSystem::SetEventValues(const std::array<PointEventValues, k_PointEventRows>& rows) {
    for (size_t e = 0; e < m_eventValues.size(); ++e) {
        m_eventValues[e] = {rows[e].money, rows[e].nitro, rows[e].spare2, rows[e].spare3};
    }
}

void PointSystem::SetCrimeThresholds(const std::array<int32_t, k_CrimeLevels>& thresholds, int thresholdCount) {
    m_crimeThresholds = thresholds;
    m_crimeThresholdCount = std::clamp(thresholdCount, 0, k_CrimeLevels);
}

// --- A race -----------------------------------------------------------------------------------------------------

void PointSystem::ClearEvents() {
    m_message = PointMessage{};
    ResetTimeExpMultipliers();
}

void PointSystem::RefreshFont() { m_fontSprite = TheGame() != nullptr ? TheGame()->getFontSpr(k_PointFont) : nullptr; }

void PointSystem::ManageEvent(EEvent event, CCar& car, int value) {
    if (!ValidEvent(event)) return;
    CountAndCharge(event, car);
    car.AddNitro(static_cast<float>(m_eventValues[static_cast<size_t>(event)][TYPE_NITRO]));
    int m = MoneyValue(event);
    if (m > 0) {
        const float girl = TheGame() != nullptr ? TheGame()->GetGirlBonus(0) : 0.0f;
        m = static_cast<int>(static_cast<float>(m) * (static_cast<float>(value) + girl));
    }
    if (car.IsPlayerCar() && event == POINT_EVENT_BUSTED) ++car.m_scene.busts;
    // A car in its crash clip or its respawn hold gets no immediate reward for an event that is worth something.
    if ((car.m_CrashFrame != -1 || car.m_respawnHold != 0) && m != 0) return;
    // The race's cash counter, which a cash race is won by and its panel shows, takes what the event is worth as
    // it happens: its money with the caller's multiplier and the girl's bonus, a bust or a wreck costing some.
    if (car.IsLocalCar()) car.m_scene.cash += m;
    ApplyReward(event, car);
}

// Every event the player's car scores is counted once, however large its combo, so that the race summary and the
// car code's own tests (the cop takedowns, the lead) read how often it happened; and its money value goes onto the
// car's crime points, which set the crime level the police answer. A bust or the end of a crash clip drops the
// level (the car code does that); the next event that changes the points sets it again from them.
void PointSystem::CountAndCharge(EEvent event, CCar& car) const {
    if (!car.IsLocalCar()) return;
    ++car.m_eventCounters[0][static_cast<size_t>(event)];
    const int32_t charge = m_eventValues[static_cast<size_t>(event)][TYPE_MONEY];
    if (charge == 0) return;
    const int64_t points = static_cast<int64_t>(car.m_crimePoints) + charge;
    car.m_crimePoints = static_cast<int32_t>(std::clamp<int64_t>(points, 0, std::numeric_limits<int32_t>::max()));
    // An escape race holds the car at the highest level from its start.
    if (RunningRaceType() != RACE_TYPE_ESCAPE) car.m_crimeLevel = GetCrimeLevelOfPoints(car.m_crimePoints);
}

void PointSystem::ApplyReward(EEvent event, CCar& car) const {
    Game* game = TheGame();
    switch (event) {
        case POINT_EVENT_NEAR_MISS_ONCOMING:
            if (CCar* player = g_carRace.playerCar; player != nullptr) {
                player->AddNitro(static_cast<float>(player->m_nitroCapacity) * k_NearMissNitroShare / k_Percent);
            }
            break;
        case POINT_EVENT_DRIFT_FRAME: {
            int32_t& meter = car.m_skillPoints[k_SkillDriftPending];
            if (game != nullptr && meter > game->GetAchievementCrtStatus(ACHIEVEMENT_CAR_COUNTER)) {
                game->SetAchievementCrtStatus(ACHIEVEMENT_CAR_COUNTER, meter);
            }
            meter += MoneyValue(POINT_EVENT_DRIFT_FRAME);
            break;
        }
        case POINT_EVENT_SHORTCUT_FOUND:
            if (game != nullptr) game->IncAchievementCrtStatus(ACHIEVEMENT_POINT_EVENT_26);
            break;
        case POINT_EVENT_RESERVED_1:
        case POINT_EVENT_OBJECT_SMASHED:
            if (game != nullptr) game->IncAchievementCrtStatus(ACHIEVEMENT_OBJECTS_SMASHED);
            break;
        default:
            break;  // race money is paid by the race summary
    }
}

// --- Money --------------------------------------------------------------------------------------------------------

int PointSystem::MoneyValue(int event) const {
    if (!ValidEvent(event)) return 0;
    if (const Game* game = TheGame(); game != nullptr) {
        const int raceType = RunningRaceType();
        const int overrides = std::clamp<int>(game->m_gameCfg.moneyOverrideCount, 0, k_MaxMoneyOverrides);
        for (int i = 0; i < overrides; ++i) {
            const MoneyOverride& o = game->m_gameCfg.moneyOverrides[static_cast<size_t>(i)];
            if (o.raceMode == raceType && o.event == event) return o.money;
        }
    }
    return m_eventValues[static_cast<size_t>(event)][TYPE_MONEY];
}

int PointSystem::GetPoints(int event, EType column) const {
    if (!ValidEvent(event) || column < 0 || column >= k_Columns) return 0;
    if (column == TYPE_MONEY) return MoneyValue(event);
    return m_eventValues[static_cast<size_t>(event)][static_cast<size_t>(column)];
}

int PointSystem::GetMoneyReward(EEvent event) const {
    const int v = MoneyValue(event);
    if (event == POINT_EVENT_BUSTED &&
        CSingleton<CGameSettings>::GetInstance()->m_nSelectedGirl == k_GirlHalvingBusts) {
        return v >> 1;  // rounds toward minus infinity: -501 becomes -251
    }
    return v > 0 ? v * m_scoreMultiplier : v;
}

// Each event is counted and paid by its own row: the takedown row does not also take in the triple and police
// takedowns, which the category holds as rows of their own, so a takedown is counted once.
void PointSystem::GetEventStatistics(EEventType category, int& money, int& count) const {
    const CCar* player = g_carRace.playerCar;
    if (player == nullptr) return;
    const auto& counters = player->m_eventCounters[0];
    for (int e = 0; e < k_PointEventCount; ++e) {
        if (k_ActionMessages[static_cast<size_t>(e)].category != category) continue;
        const int n = counters[static_cast<size_t>(e)];
        money += n * Reward(e);
        if (e != POINT_EVENT_RESERVED_1) count += n;  // a line of money only
    }
}

// One event's line: the takedown line takes in every kind of takedown; any other line pays at least one
// occurrence.
void PointSystem::GetEventStatistics(EEvent event, int& money, int& count) const {
    const CCar* player = g_carRace.playerCar;
    if (player == nullptr || !ValidEvent(event)) return;
    const auto& counters = player->m_eventCounters[0];
    const auto counter = [&](int e) { return counters[static_cast<size_t>(e)]; };
    if (event == POINT_EVENT_RESERVED_1) {
        count = -1;
        money += counter(POINT_EVENT_RESERVED_1) * Reward(POINT_EVENT_RESERVED_1);
    } else if (event == POINT_EVENT_TAKEDOWN) {
        for (const int e : {POINT_EVENT_TAKEDOWN, POINT_EVENT_TAKEDOWN_TRIPLE, POINT_EVENT_COP_TAKEDOWN}) {
            count += counter(e);
            money += counter(e) * Reward(e);
        }
    } else {
        count += counter(event);
        money += std::max(counter(event), 1) * Reward(event);
    }
}

int PointSystem::GetEventMessageText(EEventType category) {
    return category >= 0 && category < k_Categories ? k_FirstCategoryText + category : 0;
}

int PointSystem::GetActionMessageText(EEvent event) {
    return ValidEvent(event) ? k_ActionMessages[static_cast<size_t>(event)].stringId : -1;
}

// --- Near-pass multipliers --------------------------------------------------------------------------------------

void PointSystem::ResetTimeExpMultipliers() {
    for (int e = 0; e < k_PointEventCount; ++e) ResetTimeExpMultiplier(e);
}

void PointSystem::ResetTimeExpMultiplier(int event) {
    if (!ValidEvent(event)) return;
    const bool nearPass = event == POINT_EVENT_NEAR_MISS_ONCOMING || event == POINT_EVENT_CLOSE_OVERTAKE;
    m_timeExp[static_cast<size_t>(event)] =
        TimeExpiringMultiplier{1, nearPass ? k_NearPassLifetimeMs : k_NeverExpires, 0};
}

void PointSystem::MarkTimeExpMultiplierCall(EEvent event) {
    if (!ValidEvent(event)) return;
    TimeExpiringMultiplier& t = m_timeExp[static_cast<size_t>(event)];
    if (t.lifetimeMs == k_NeverExpires) return;
    ++t.value;
    t.lastRaiseMs = static_cast<uint32_t>(GetCurrentTimeMiliseconds());
}

void PointSystem::UpdateTimeExpMultipliers() {
    const uint32_t now = static_cast<uint32_t>(GetCurrentTimeMiliseconds());
    for (TimeExpiringMultiplier& t : m_timeExp) {
        if (t.lifetimeMs != k_NeverExpires && now - t.lastRaiseMs > static_cast<uint32_t>(t.lifetimeMs)) t.value = 1;
    }
}

int32_t PointSystem::TimeExpMultiplier(EEvent event) const {
    return ValidEvent(event) ? m_timeExp[static_cast<size_t>(event)].value : 1;
}

// --- Crime level --------------------------------------------------------------------------------------------------

int PointSystem::GetCrimeLevelOfPoints(int32_t crimePoints) const {
    int level = 0;
    while (level < m_crimeThresholdCount && crimePoints >= m_crimeThresholds[static_cast<size_t>(level)]) ++level;
    return level;
}

int PointSystem::GetCrimePointsInCurrentLevel(const CCar& car) const {
    const int level = std::clamp(car.m_crimeLevel, 0, k_MaxCrimeLevel);
    return level == 0 ? car.m_crimePoints : car.m_crimePoints - m_crimeThresholds[static_cast<size_t>(level - 1)];
}

int PointSystem::GetMaxCrimePointsInCurrentLevel(const CCar& car) const {
    return m_crimeThresholds[static_cast<size_t>(std::clamp(car.m_crimeLevel, 0, k_MaxCrimeLevel - 1))];
}

// --- The money queue ----------------------------------------------------------------------------------------------

CMoneyQueue::CMoneyQueue(int rightX, int topY) : m_rightX(rightX), m_topY(topY) {}

void CMoneyQueue::Push(int amount) {
    if (amount == 0) return;
    m_labels[1] = m_labels[0];
    m_labels[0] = Label{amount, 0};
}

void CMoneyQueue::Update() {
    for (Label& l : m_labels) {
        if (l.frame < 0) continue;
        if (++l.frame >= k_LifeFrames) l = Label{};
    }
}

void CMoneyQueue::Clear() { m_labels = {}; }

bool CMoneyQueue::IsEmpty() const {
    return std::all_of(m_labels.begin(), m_labels.end(), [](const Label& l) { return l.frame < 0; });
}

int CMoneyQueue::LabelX(int i) const {
    const int frame = m_labels[static_cast<size_t>(i)].frame;
    if (frame < 0 || frame >= k_SlideFrames) return m_rightX;
    return m_rightX + k_SlideDistance * (k_SlideFrames - frame) / k_SlideFrames;
}

int CMoneyQueue::LabelTransparency(int i) const {
    const int frame = m_labels[static_cast<size_t>(i)].frame;
    if (frame < 0) return k_Gone;
    const int fading = frame - (k_SlideFrames + k_HoldFrames);
    return fading < 0 ? k_Opaque : k_Gone * fading / k_FadeFrames;
}

void CMoneyQueue::FormatLabel(int amount, uint16_t* out, size_t capacity) {
    if (capacity == 0) return;
    out[0] = 0;
    const int language = TheGame() != nullptr ? TheGame()->GetOwnerLanguage() : 0;
    std::array<unsigned short, services::k_MoneyTextSize> money{};
    services::FormatMoney(amount, language, money.data(), money.size());
    size_t n = 0;
    if (amount > 0 && n + 1 < capacity) out[n++] = u'+';
    for (size_t i = 0; i < money.size() && money[i] != 0 && n + 1 < capacity; ++i) out[n++] = money[i];
    out[n] = 0;
}

void CMoneyQueue::Draw(Sprite* font) const {
    if (font == nullptr) return;
    for (int i = 0; i < k_Labels; ++i) {
        const Label& l = m_labels[static_cast<size_t>(i)];
        if (l.frame < 0) continue;
        std::array<uint16_t, k_TextSize> text{};
        FormatLabel(l.amount, text.data(), text.size());
        const auto flags = static_cast<unsigned>(LabelTransparency(i)) << k_PaintTransparencyShift;
        font->DrawString(text.data(), LabelX(i), m_topY + i * k_RowHeight, k_AnchorRight | k_AnchorVCenter, flags);
    }
}
