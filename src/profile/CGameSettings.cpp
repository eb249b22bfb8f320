// The profile: its tables, the new game, the replay option word, the events won and tutorials seen, and its
// fields in "data.sav" order. Some of the fields in the file are Game's (option bytes, city-event locks, two kept
// ints, the achievements); they are written and read here, in their place, through the game's profile host.
#include "profile/CGameSettings.h"

#include <algorithm>

#include "config/CfgFile.h"
#include "config/GameTables.h"
#include "profile/ProfileHost.h"
#include "profile/SaveFile.h"

namespace {

constexpr int k_NewGameLevel = 0;

// The replay option word (SaveFlags).
constexpr unsigned k_FlagsControlMask = 0x3;
constexpr int k_FlagsOptionShift = 2;  // six bits, one an option byte
constexpr int k_FlagsHandlingShift = 8;
constexpr unsigned k_FlagsHandlingMask = 0x7;
constexpr int k_FlagsSpeedShift = 11;
constexpr unsigned k_FlagsSpeedMask = 0x7F;
constexpr int k_FlagsPerformanceShift = 18;
constexpr unsigned k_FlagsPerformanceMask = 0xF;
constexpr int k_FlagsTiltShift = 22;
constexpr unsigned k_FlagsTiltMask = 0x3F;
constexpr int k_DrivingOptions = 6;

// Events-won bits: two cities a byte, the even city in the high half.
constexpr int k_CitiesPerByte = 2;
constexpr int k_HighBit = 7;
constexpr int k_HalfByteBits = 4;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The six driving option bytes in file and option-word order.
std::array<uint8_t*, k_DrivingOptions> DrivingOptions(CGameSettings& s) {
    return {&s.m_bAutoAccel,      &s.m_bOption2,        &s.m_bGrip,
            &s.m_bStrongerBrakes, &s.m_bShortFirstGear, &s.m_bBrakeDistance};
}

int ConfiguredMinimapStyle() { return CFG::GetInt(CFG_MINIMAP_STYLE, 0, k_MinimapStyleCount - 1); }

}  // namespace

// --- Tables ---------------------------------------------------------------------------------------------------

void CGameSettings::AllocateTables() {
    m_ownedCars.assign(k_ProfileCarModels, 0);
    m_tuningKits.assign(k_ProfileCarModels, CarKitMarks{});
    m_newCarMarks.assign(k_ProfileCarModels, NEW_CAR_NONE);
}

int CGameSettings::Init() {
    AllocateTables();
    return Reset();
}

void CGameSettings::Release() {
    m_ownedCars = {};
    m_tuningKits = {};
    m_newCarMarks = {};
}

bool CGameSettings::IsCarOwned(int model) const {
    return InRange(model, 0, static_cast<int>(m_ownedCars.size()) - 1) && m_ownedCars[model] != 0;
}

void CGameSettings::SetCarOwned(int model, bool owned) {
    if (InRange(model, 0, static_cast<int>(m_ownedCars.size()) - 1)) m_ownedCars[model] = owned ? 1 : 0;
}

uint8_t CGameSettings::GetNewCarMark(int model) const {
    if (!InRange(model, 0, static_cast<int>(m_newCarMarks.size()) - 1)) return NEW_CAR_NONE;
    return m_newCarMarks[model];
}

void CGameSettings::SetNewCarMark(int model, uint8_t mark) {
    if (InRange(model, 0, static_cast<int>(m_newCarMarks.size()) - 1)) m_newCarMarks[model] = mark;
}

KitMark* CGameSettings::GetKitMark(int model, int kit) {
    if (!InRange(model, 0, static_cast<int>(m_tuningKits.size()) - 1) || !InRange(kit, 0, k_ProfileKitsPerCar - 1))
        return nullptr;
    return &m_tuningKits[model][kit];
}

const KitMark* CGameSettings::GetKitMark(int model, int kit) const {
    return const_cast<CGameSettings*>(this)->GetKitMark(model, kit);
}

// --- A new game -----------------------------------------------------------------------------------------------

int CGameSettings::Reset() {
    ProfileHost* host = CurrentProfileHost();
    ResetOptions(host);
    ResetProgress();
    ResetCars();
    if (host != nullptr) {
        host->ResetGameRecords();
        // The starting cars, the open city events and the kits a new game has come from the unlock trees.
        host->ApplyUnlocks(k_NewGameLevel);
    }
    m_nCarSlot = 0;
    if (host != nullptr) host->ResetGarage();
    return 0;
}

// Options, the race aids and what the menus keep; sound, language and camera view stay as the player set them.
void CGameSettings::ResetOptions(ProfileHost* host) {
    m_nControlMode = CONTROL_MODE_1;
    m_bAutoAccel = 1;
    m_bOption2 = 1;
    m_bGrip = 1;
    m_bStrongerBrakes = 0;
    m_bShortFirstGear = 0;
    m_bBrakeDistance = 0;
    m_nHandling = k_DefaultHandling;
    m_nTiltSensitivity = k_DefaultTilt;
    m_menuOptions = {};
    if (host != nullptr) host->ResetVisualOption();
    m_menuBytes = {};
    m_keptInts = {-1, 0};
    m_nSpeedUnit = SPEED_UNIT_KMH;
    m_flags[PROFILE_FLAG_RACE_BUTTONS] = 0;
    ApplyPerformanceSettings();
    m_bShowCarRanks = 1;
    m_nReserved = 0;
    m_nMinimapStyle = ConfiguredMinimapStyle();
}

void CGameSettings::ResetProgress() {
    m_nEventsWon = 0;
    m_eventsWonBits = {};
    m_nBestLevel = 0;
    m_nCompletionLevel = 0;
    m_nPoints = 0;
    m_nMoney = 0;
    m_nSelectedGirl = k_NoGirl;
    m_bestScores = {};
    m_bestRanks.fill(k_NoBestRank);
    m_timesPlayed = {};
    m_nTutorialsSeen = 0;
    m_tutorialsSeen = {};
}

// No car owned, no kit, car 11 announced and every look slot empty; the second looks are kept.
void CGameSettings::ResetCars() {
    m_nCarSlot = 0;
    std::fill(m_ownedCars.begin(), m_ownedCars.end(), 0);
    std::fill(m_tuningKits.begin(), m_tuningKits.end(), CarKitMarks{});
    std::fill(m_newCarMarks.begin(), m_newCarMarks.end(), NEW_CAR_NONE);
    SetNewCarMark(k_FirstNewCarModel, NEW_CAR_NEW);
    for (CarAspectRecord& slot : m_carAspects) slot.MakeEmpty();
}

void CGameSettings::ApplyPerformanceSettings() {
    m_bOption2 = 0;
    m_bGrip = 0;
    m_bStrongerBrakes = 0;
    m_bShortFirstGear = 0;
    m_nMaxSpeedPercent = k_FullSpeedPercent;
    m_nPerformance = 0;
    m_nHandling = k_RaceHandling;
}

// --- The replay option word -----------------------------------------------------------------------------------

void CGameSettings::SaveFlags(unsigned& word) const {
    const auto options = DrivingOptions(const_cast<CGameSettings&>(*this));
    word = m_nControlMode & k_FlagsControlMask;
    for (int i = 0; i < k_DrivingOptions; ++i) {
        if (*options[i] != 0) word |= 1u << (k_FlagsOptionShift + i);
    }
    word |= (static_cast<unsigned>(m_nHandling) & k_FlagsHandlingMask) << k_FlagsHandlingShift;
    word |= (m_nMaxSpeedPercent & k_FlagsSpeedMask) << k_FlagsSpeedShift;
    word |= (m_nPerformance & k_FlagsPerformanceMask) << k_FlagsPerformanceShift;
    word |= (static_cast<unsigned>(m_nTiltSensitivity - k_TiltFlagsBase) & k_FlagsTiltMask) << k_FlagsTiltShift;
}

void CGameSettings::LoadFlags(unsigned word) {
    const unsigned control = word & k_FlagsControlMask;  // 3 names no scheme
    m_nControlMode = control < k_ControlModeCount ? static_cast<uint8_t>(control) : uint8_t{CONTROL_MODE_1};
    const auto options = DrivingOptions(*this);
    for (int i = 0; i < k_DrivingOptions; ++i) {
        *options[i] = static_cast<uint8_t>((word >> (k_FlagsOptionShift + i)) & 1u);
    }
    m_nHandling = static_cast<int16_t>((word >> k_FlagsHandlingShift) & k_FlagsHandlingMask);
    m_nMaxSpeedPercent = static_cast<uint8_t>((word >> k_FlagsSpeedShift) & k_FlagsSpeedMask);
    m_nPerformance = static_cast<uint8_t>((word >> k_FlagsPerformanceShift) & k_FlagsPerformanceMask);
    m_nTiltSensitivity = static_cast<int32_t>((word >> k_FlagsTiltShift) & k_FlagsTiltMask) + k_TiltFlagsBase;
}

// --- Events won and tutorials ---------------------------------------------------------------------------------

namespace {

bool EventBit(int city, int slot, int& byte, uint8_t& mask) {
    if (!InRange(city, 0, k_ProfileEventsWonBytes * k_CitiesPerByte - 1) || !InRange(slot, 0, k_SceneEventSlots - 1))
        return false;
    byte = city / k_CitiesPerByte;
    mask = static_cast<uint8_t>(1u << (k_HighBit - k_HalfByteBits * (city % k_CitiesPerByte) - slot));
    return true;
}

}  // namespace

void CGameSettings::SetEventWon(int city, int slot) {
    int byte = 0;
    uint8_t mask = 0;
    if (EventBit(city, slot, byte, mask)) m_eventsWonBits[byte] |= mask;
}

bool CGameSettings::IsEventWon(int city, int slot) const {
    int byte = 0;
    uint8_t mask = 0;
    return EventBit(city, slot, byte, mask) && (m_eventsWonBits[byte] & mask) != 0;
}

bool CGameSettings::wasTutorialSeen(int id) const {
    const int count = std::clamp(m_nTutorialsSeen, 0, k_MaxTutorialsSeen);
    return std::find(m_tutorialsSeen.begin(), m_tutorialsSeen.begin() + count, id) != m_tutorialsSeen.begin() + count;
}

void CGameSettings::markTutorialAsSeen(int id) {
    if (!InRange(m_nTutorialsSeen, 0, k_MaxTutorialsSeen - 1)) return;
    m_tutorialsSeen[m_nTutorialsSeen++] = id;
}

// --- "data.sav" -----------------------------------------------------------------------------------------------
// The fields after the magic, in file order. Each Visit step serves the save (IO = savefile::Writer) and the load
// (savefile::Reader), so the two cannot drift apart; the load's own work between the steps is in Load.

namespace {

// Without a host (a profile handled on its own) scratch copies with a new game's values stand in for the game's
// fields.
struct ScratchGameFields {
    uint8_t visualOption = k_ProfileDefaultVisualOption;
    std::array<uint8_t, k_ProfileGameOptionBytes> optionBytes{};
    std::array<uint8_t, k_ProfileCityEvents> cityEventLocks{};
    std::array<int32_t, k_ProfileGameKeptInts> keptInts{};
    AchievementTable achievements{};
};

ProfileGameFields FieldsOf(ProfileHost* host) {
    if (host != nullptr) return host->SavedFields();
    static ScratchGameFields s_scratch;
    s_scratch = ScratchGameFields{};
    return {s_scratch.visualOption, s_scratch.optionBytes, s_scratch.cityEventLocks, s_scratch.keptInts,
            s_scratch.achievements};
}

template <typename IO>
void VisitVolumes(IO& io, CGameSettings& s) {
    io.I32(s.m_nSfxVolume);
    io.I32(s.m_nMusicVolume);
    io.I32(s.m_nMasterVolume);
    io.I32(s.m_nEngineVolume);
}

template <typename IO>
void VisitOptions(IO& io, CGameSettings& s) {
    io.U8(s.m_nControlMode);
    for (uint8_t* option : DrivingOptions(s)) io.U8(*option);
    io.U8s(s.m_menuOptions);
    io.I16(s.m_nHandling);
    io.I32(s.m_nTiltSensitivity);
    io.I32(s.m_nSpeedUnit);
    io.U8s(s.m_flags);
    io.U8s(s.m_menuBytes);
    io.I32(s.m_nCameraView);
    io.U8(s.m_bShowCarRanks);
}

template <typename IO>
void VisitGameOptions(IO& io, ProfileGameFields& g) {
    io.U8(g.visualOption);
    io.U8s(g.optionBytes);
}

template <typename IO>
void VisitCarsAndEvents(IO& io, CGameSettings& s) {
    io.U8s(s.m_ownedCars);
    io.I32(s.m_nReserved);
    io.I32(s.m_nPoints);
    io.I32(s.m_nMoney);
    io.I32(s.m_nEventsWon);
    io.U8s(s.m_eventsWonBits);
    io.I32(s.m_nCarSlot);
}

template <typename IO>
void VisitLevels(IO& io, CGameSettings& s) {
    io.I32s(s.m_keptInts);
    io.I32(s.m_nSelectedGirl);
    io.I32(s.m_nBestLevel);
}

template <typename IO>
void VisitAspects(IO& io, std::array<CarAspectRecord, k_CarAspectSlots>& slots) {
    for (CarAspectRecord& look : slots) {
        for (CarColourGroup& group : look.colours) {
            io.F32(group.hue);
            io.F32(group.saturation);
            io.F32(group.value);
        }
        io.I8(look.decal);
    }
}

template <typename IO>
void VisitRecordsAndLooks(IO& io, CGameSettings& s, ProfileGameFields& g) {
    io.I32s(s.m_bestScores);
    io.U8s(s.m_bestRanks);
    io.U8s(s.m_timesPlayed);
    for (CarKitMarks& car : s.m_tuningKits) {
        for (KitMark& mark : car) {
            io.U8(mark.owned);
            io.U8(mark.equipped);
        }
    }
    VisitAspects(io, s.m_carAspects);
    VisitAspects(io, s.m_secondCarAspects);
    io.U8s(g.cityEventLocks);
    io.U8s(s.m_newCarMarks);
    io.I32s(g.keptInts);
}

template <typename IO>
void VisitTutorials(IO& io, CGameSettings& s) {
    io.I32(s.m_nTutorialsSeen);
    io.I32s(s.m_tutorialsSeen);
}

// --- The load's own steps ---

// The second to sixth flag bytes always read back as set.
void MarkFlagsAnswered(CGameSettings& s) {
    for (int i = PROFILE_FLAG_SOUND_ASKED; i < k_ProfileFlagBytes; ++i) s.m_flags[i] = 1;
}

// Values that later code uses as indices: one out of range takes its new-game value. The car slot is an index
// into the car table; without a host there is no table to check it against and it is kept.
void ValidateCarSlot(CGameSettings& s, const ProfileHost* host) {
    if (host != nullptr && !InRange(s.m_nCarSlot, 0, host->CarCount() - 1)) s.m_nCarSlot = 0;
}

void ValidateIndices(CGameSettings& s) {
    if (!InRange(s.m_nLanguage, k_NoLanguage, k_LanguageCount - 1)) s.m_nLanguage = k_NoLanguage;
    if (!InRange(s.m_nControlMode, 0, k_ControlModeCount - 1)) s.m_nControlMode = CONTROL_MODE_1;
    if (!InRange(s.m_nSelectedGirl, k_NoGirl, k_GirlCount - 1)) s.m_nSelectedGirl = k_NoGirl;
    if (!InRange(s.m_nCameraView, k_FirstPlayerCameraView, k_LastPlayerCameraView))
        s.m_nCameraView = k_DefaultCameraView;
    if (!InRange(s.m_nMinimapStyle, 0, k_MinimapStyleCount - 1)) s.m_nMinimapStyle = ConfiguredMinimapStyle();
    if (!InRange(s.m_nSpeedUnit, SPEED_UNIT_KMH, SPEED_UNIT_MPH)) s.m_nSpeedUnit = SPEED_UNIT_KMH;
    if (!InRange(s.m_nTutorialsSeen, 0, k_MaxTutorialsSeen)) s.m_nTutorialsSeen = 0;
}

}  // namespace

int CGameSettings::Save(FILE* file) {
    if (file == nullptr) return -1;
    if (!TablesAllocated()) AllocateTables();  // a new game's tables: zeros
    ProfileGameFields game = FieldsOf(CurrentProfileHost());
    savefile::Writer out(file);
    out.I32(m_nLanguage);
    VisitVolumes(out, *this);
    VisitOptions(out, *this);
    VisitGameOptions(out, game);
    VisitCarsAndEvents(out, *this);
    VisitLevels(out, *this);
    VisitRecordsAndLooks(out, *this, game);
    VisitSavedAchievements(out, game.achievements);
    VisitTutorials(out, *this);
    out.I32(m_nMinimapStyle);
    return out.Result();
}

int CGameSettings::Load(FILE* file, bool languageOnly) {
    if (file == nullptr) return -1;
    savefile::Reader in(file);
    in.I32(m_nLanguage);
    if (languageOnly) {
        ValidateIndices(*this);
        return 0;
    }
    if (!TablesAllocated()) AllocateTables();
    ProfileHost* host = CurrentProfileHost();
    ProfileGameFields game = FieldsOf(host);
    VisitVolumes(in, *this);
    if (host != nullptr) host->ApplyVolumes(m_nMusicVolume, m_nSfxVolume);
    VisitOptions(in, *this);
    MarkFlagsAnswered(*this);
    VisitGameOptions(in, game);
    VisitCarsAndEvents(in, *this);
    ValidateCarSlot(*this, host);
    if (host != nullptr) host->SetGarageCarSlot(m_nCarSlot);
    VisitLevels(in, *this);
    if (host != nullptr) m_nCompletionLevel = host->CompletionPercent();
    VisitRecordsAndLooks(in, *this, game);
    if (host != nullptr) host->ResetAchievements();  // targets from code, flags and values from the file
    VisitSavedAchievements(in, game.achievements);
    VisitTutorials(in, *this);
    // The city-event locks and kit unlock levels follow the loaded progress.
    if (host != nullptr) host->ApplyUnlocks(m_nCompletionLevel);
    in.I32(m_nMinimapStyle);
    ValidateIndices(*this);
    return in.Bytes();
}

// --- The host --------------------------------------------------------------------------------------------------

namespace {
ProfileHostQuery s_hostQuery = nullptr;
}  // namespace

void SetProfileHostQuery(ProfileHostQuery query) { s_hostQuery = query; }

ProfileHost* CurrentProfileHost() { return s_hostQuery != nullptr ? s_hostQuery() : nullptr; }
