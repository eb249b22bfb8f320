// The race's scoring: the race events the cars report become nitro, the drift meter, achievement counters and the
// player's crime level at once, and after the race the money lines of the race summary. One point system lives for
// the whole program (Game owns it); it holds the event value table and crime thresholds of "gamecfg.bar", the
// near-pass multipliers that grow with each near miss or close overtake, and the events' message table. The money
// queue beside it holds the two money labels of the picture's right edge.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "config/GameTables.h"
#include "ids/PointEvents.h"
#include "vehicle/RaceContext.h"

class CCar;
class Sprite;

class PointSystem : public RaceEventSink {
public:
    using EEvent = ePOINT_EVENT;

    // The columns of a row of the event value table.
    enum EType : int {
        TYPE_MONEY = 0,  // dollars the race summary pays; also the drift meter's feed and the crime points
        TYPE_NITRO = 1,  // tank units given at once
        TYPE_VALUE_2 = 2,
        TYPE_VALUE_3 = 3,
    };
    static constexpr int k_Columns = 4;

    // The category of an event and of a line of the race summary.
    enum EEventType : int {
        EVENT_TYPE_NEAR_MISS = 0,
        EVENT_TYPE_DRIFT = 1,
        EVENT_TYPE_JUMP = 2,
        EVENT_TYPE_SMASH = 3,
        EVENT_TYPE_TAKEDOWN = 4,
        EVENT_TYPE_UNUSED = 5,  // no event has it
        EVENT_TYPE_OTHER = 6,
    };

    struct SActionMessage {
        int32_t stringId = -1;  // -1: none
        int32_t category = EVENT_TYPE_OTHER;
        int32_t flag = 0;
    };
    static const std::array<SActionMessage, k_PointEventCount> k_ActionMessages;

    static constexpr int32_t k_NearPassLifetimeMs = 5000;  // events 0 and 28; every other multiplier never expires
    static constexpr int32_t k_NeverExpires = -1;
    static constexpr int k_MaxCrimeLevel = k_CrimeLevels;

    PointSystem();
    ~PointSystem() override;
    PointSystem(const PointSystem&) = delete;
    PointSystem& operator=(const PointSystem&) = delete;

    // The configuration loader's tables: rows 0-30 of the event values, and the first `thresholdCount` (at most 5)
    // crime thresholds, in order.
    void SetEventValues(const std::array<PointEventValues, k_PointEventRows>& rows);
    void SetCrimeThresholds(const std::array<int32_t, k_CrimeLevels>& thresholds, int thresholdCount);

    // --- A race ---------------------------------------------------------------------------------------------------
    void ClearEvents();  // at every race load, restart and reset
    void RefreshFont();  // after a possible language change
    void ManageEvent(EEvent event, CCar& car, int value) override;
    void UpdatePointMessage() {}  // once a race step; point messages are never shown
    void DrawPointMessage() {}    // once a drawn frame

    // --- Money ----------------------------------------------------------------------------------------------------
    int GetMoneyReward(EEvent event) const;
    int GetPoints(int event, EType column) const;  // column 0 with the running race type's override
    // Sums the player car's counts and money over the events of a category, or of one event, into the outputs
    // (which the caller zeroes).
    void GetEventStatistics(EEventType category, int& money, int& count) const;
    void GetEventStatistics(EEvent event, int& money, int& count) const;
    static int GetEventMessageText(EEventType category);  // string ids 1618-1624, else 0
    static int GetActionMessageText(EEvent event);
    void ChangeEventText(SActionMessage, EEvent) {}  // the table is constant

    int32_t ScoreMultiplier() const override { return m_scoreMultiplier; }
    void SetScoreMultiplier(int32_t m) override { m_scoreMultiplier = m; }

    // --- Near-pass multipliers ------------------------------------------------------------------------------------
    void ResetTimeExpMultipliers() override;
    void ResetTimeExpMultiplier(int event);
    void MarkTimeExpMultiplierCall(EEvent event) override;
    void UpdateTimeExpMultipliers();  // nothing in a race calls it, so a combo never expires by time
    int32_t TimeExpMultiplier(EEvent event) const override;

    // --- Crime level ----------------------------------------------------------------------------------------------
    int GetCrimeLevelOfPoints(int32_t crimePoints) const;  // thresholds passed in order, 0-5
    int GetCrimePointsInCurrentLevel(const CCar& car) const;
    int GetMaxCrimePointsInCurrentLevel(const CCar& car) const;

    int GetCrimeThreshold(int k) const { return m_crimeThresholds[static_cast<size_t>(k)]; }
    int GetCrimeThresholdCount() const { return m_crimeThresholdCount; }
    const Sprite* GetFontSprite() const { return m_fontSprite; }

private:
    struct TimeExpiringMultiplier {
        uint8_t value = 1;  // wraps after 255
        int32_t lifetimeMs = k_NeverExpires;
        uint32_t lastRaiseMs = 0;
    };
    struct PointMessage {
        int32_t id = -1;  // -1: none
        int32_t frames = 0;
        int32_t shown = 0;
    };

    int MoneyValue(int event) const;  // the race type's override, else column 0
    void CountAndCharge(EEvent event, CCar& car) const;
    void ApplyReward(EEvent event, CCar& car) const;
    int Reward(int event) const { return GetMoneyReward(static_cast<EEvent>(event)); }

    std::array<std::array<int32_t, k_Columns>, k_PointEventCount> m_eventValues{};
    std::array<int32_t, k_CrimeLevels> m_crimeThresholds{};
    int32_t m_crimeThresholdCount = 0;
    int32_t m_scoreMultiplier = 1;
    std::array<TimeExpiringMultiplier, k_PointEventCount> m_timeExp{};
    PointMessage m_message{};
    Sprite* m_fontSprite = nullptr;  // borrowed from the sprite manager
};

// Two labels of money won or lost at the right edge of the picture, the newer one on top. A label slides in from
// beyond the edge, shows its sign and amount, holds, then fades out; a third amount pushes the older label out.
// The scene makes one with each track and deletes it with the scene.
class CMoneyQueue {
public:
    static constexpr int k_Labels = 2;
    static constexpr int k_SlideFrames = 8;  // frames of the slide in
    static constexpr int k_HoldFrames = 40;
    static constexpr int k_FadeFrames = 12;
    static constexpr int k_LifeFrames = k_SlideFrames + k_HoldFrames + k_FadeFrames;
    static constexpr int k_SlideDistance = 120;  // pixels beyond the rest position a label starts at
    static constexpr int k_RowHeight = 22;       // pixels between the two labels
    static constexpr size_t k_TextSize = 24;     // units of a label's text, the sign and the end included
    static constexpr int k_Opaque = 0;
    static constexpr int k_Gone = 255;

    struct Label {
        int32_t amount = 0;
        int32_t frame = -1;  // frames shown; −1 a free label
    };

    // Labels right-aligned on x = rightX, the newer one's row at y = topY.
    CMoneyQueue(int rightX, int topY);

    void Push(int amount);  // nothing for 0
    void Update();          // one frame of both labels
    void Draw(Sprite* font) const;
    void Clear();

    const Label& GetLabel(int i) const { return m_labels[static_cast<size_t>(i)]; }
    bool IsEmpty() const;
    // Where label i stands this frame: its right edge, and its transparency (0 opaque .. 255 gone).
    int LabelX(int i) const;
    int LabelTransparency(int i) const;
    // "+" and the money text of a gain, the money text (with its "-") of a loss.
    static void FormatLabel(int amount, uint16_t* out, size_t capacity);

private:
    std::array<Label, k_Labels> m_labels{};
    int32_t m_rightX = 0;
    int32_t m_topY = 0;
};
