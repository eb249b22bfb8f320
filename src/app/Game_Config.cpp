// The configuration tables of Game: library 0 of every package (scenes, map offsets, cars), "gamecfg.bar"
// (scoring, progression, kits, unlock trees, AI values, money overrides), "ia.bar" (AI records) and the constant
// tables InitGame fills. Every count read from a file is checked against the bytes that hold it; a file that
// ends early or carries an impossible count is reported on standard error and leaves the tables as they were.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "app/Game.h"
#include "config/CProperty.h"
#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "core/Singleton.h"
#include "ids/EffectIds.h"
#include "ids/PackageLibs.h"
#include "ids/ShaderIds.h"
#include "io/FileReader.h"
#include "io/GamePackageMgr.h"
#include "scene/PointSystem.h"
#include "vehicle/Car.h"

namespace {

// InitGame results.
constexpr int k_InitTrailsFailed = -7;
constexpr int k_InitShadersFailed = -33;
constexpr int k_InitAiConfigFailed = -40;
constexpr int k_InitGameConfigFailed = -41;

// Loader results.
constexpr int k_LoadMissing = -1;
constexpr int k_LoadBadData = -2;

// "ia.bar": ten records of 22 int16, read in groups of 5, 8, 6 and 3 values (10, 16, 12 and 6 bytes).
constexpr int k_AiRecordGroups[] = {5, 8, 6, 3};
constexpr int k_AiRecordBytes = k_AiRecordValues * 2;
static_assert(5 + 8 + 6 + 3 == k_AiRecordValues);

// Three rows of three, one a skill class; the AI personality rule changes a row.
constexpr std::array<int16_t, 9> k_AiLevelTable = {85, 0, 90, 80, 0, 50, 78, 0, 30};
// The first two are read by the display pose; the last three are the turning constants, tenths of a degree.
constexpr std::array<int32_t, 5> k_CarConstants = {70, 70, 90, 60, 55};

// The tyre-mark trails InitGame sets up: count, points a trail, shader, texture, the life of a point in logic
// steps, the ribbon's width, no second texture, and the distance a wheel travels before a new point is laid.
constexpr int k_TrailCount = 32;
constexpr int k_TrailPoints = 60;
constexpr int k_TrailShader = SHADER_TYRE_MARKS;
constexpr int k_TrailTexture = TEX_TYRE_MARK;
constexpr int k_TrailPointLife = 450;
constexpr float k_TrailWidth = 20.0f;
constexpr int k_TrailNoSecondTexture = -1;
constexpr int k_TrailMinDistance = 15;

// Curves in 12-bit fixed point over 0..4096.
constexpr int k_CurveOne = 4096;
constexpr int k_CurveHalf = 2048;
constexpr int k_FixedShift = 12;

// Library 0.
constexpr int k_SceneFileValues = 19;
constexpr int k_SceneEventValues = 3;  // the values of one event slot the record keeps
constexpr int k_SceneMusicAtLoad = 6;  // the race loader draws the track later
constexpr int k_CarFileValues = 18;
constexpr int k_GenericCarFileValues = 2;
constexpr float k_MapOffsetScale = 10.0f;

// "gamecfg.bar".
constexpr int k_GameCfgTableEntry = 6;  // {int32 offset, int16}
constexpr int k_UnlockItemValues = 3;
constexpr int k_UnlockRecordMinBytes = 8;  // threshold and item count

// Reads little-endian values through an IFileReadI up to an end position. The first read that does not fit
// marks the reader failed and every later read gives zeros, so a loader reads on and checks once at the end
// of each record.
class TableReader {
public:
    TableReader(IFileReadI* file, int64_t end)
        : m_file(file), m_end(file != nullptr ? std::min<int64_t>(end, file->fileSize()) : 0) {
        if (file == nullptr) {
            Fail("not open");  // every read below then stops at the failed mark
        }
    }

    bool Bytes(void* dst, unsigned n) {
        std::memset(dst, 0, n);
        if (m_failed) {
            return false;
        }
        const int64_t at = m_file->FTell();
        if (at + n > m_end || m_file->Read(dst, n) != n) {
            std::snprintf(m_reason, sizeof(m_reason), "truncated at byte %lld", static_cast<long long>(at));
            m_failed = true;
            return false;
        }
        return true;
    }

    uint8_t U8() {
        uint8_t b = 0;
        Bytes(&b, 1);
        return b;
    }

    uint16_t U16() {
        uint8_t b[2];
        Bytes(b, 2);
        return le::LoadU16(b);
    }

    int16_t I16() { return static_cast<int16_t>(U16()); }

    int32_t I32() {
        uint8_t b[4];
        Bytes(b, 4);
        return le::LoadI32(b);
    }

    // Passes over the entries beyond a table's capacity.
    void Skip(int64_t n) {
        if (m_failed || n <= 0) {
            return;
        }
        const int64_t at = m_file->FTell();
        if (at + n > m_end) {
            std::snprintf(m_reason, sizeof(m_reason), "truncated at byte %lld", static_cast<long long>(at));
            m_failed = true;
            return;
        }
        m_file->Skip(static_cast<int>(n));
    }

    void SeekTo(int64_t position) {
        if (m_failed) {
            return;
        }
        if (position < 0 || position > m_end) {
            std::snprintf(m_reason, sizeof(m_reason), "bad table offset %lld", static_cast<long long>(position));
            m_failed = true;
            return;
        }
        m_file->FSeek(static_cast<unsigned>(position), 0);
    }

    // A count that is negative, or too large for the bytes left when each entry takes at least entryBytes.
    bool CheckCount(int64_t count, int entryBytes) {
        if (m_failed) {
            return false;
        }
        const int64_t at = m_file->FTell();
        if (count < 0) {
            std::snprintf(m_reason, sizeof(m_reason), "bad count %lld before byte %lld", static_cast<long long>(count),
                          static_cast<long long>(at));
            m_failed = true;
            return false;
        }
        if (count * entryBytes > m_end - at) {
            std::snprintf(m_reason, sizeof(m_reason), "truncated at byte %lld (count %lld)",
                          static_cast<long long>(m_end), static_cast<long long>(count));
            m_failed = true;
            return false;
        }
        return true;
    }

    void Fail(const char* reason) {
        if (!m_failed) {
            std::snprintf(m_reason, sizeof(m_reason), "%s", reason);
            m_failed = true;
        }
    }

    bool Failed() const { return m_failed; }
    const char* Reason() const { return m_reason; }

private:
    IFileReadI* m_file = nullptr;
    int64_t m_end = 0;
    bool m_failed = false;
    char m_reason[96] = {};
};

// Library 0 is read by three readers in a row; while Package_LoadConfig runs they stop at the end of the
// library and report under the package's file name.
struct ConfigLibraryContext {
    int64_t end = std::numeric_limits<int64_t>::max();
    const char* fileName = "library 0";
};
ConfigLibraryContext s_configLibrary;

int ReportConfigLibrary(const TableReader& in) {
    char reason[160];
    std::snprintf(reason, sizeof(reason), "configuration library %s", in.Reason());
    ReportBadFile(s_configLibrary.fileName, reason);
    return k_LoadBadData;
}

int64_t ConfigLibraryEnd(const CGamePackage& package) {
    const CPackage* table = package.GetMainTable();
    const int size = table->GetLibSize(LIB_CONFIG);
    if (size >= 0) {
        return int64_t{table->GetLibOffset(LIB_CONFIG)} + size;
    }
    return table->GetFile()->fileSize();
}

// The counts of the tables before a library 0 is read, so a bad one can be taken out again.
struct PackageTablesMark {
    size_t scenes = 0;
    size_t mapOffsets = 0;
    size_t cars = 0;
    size_t policeCars = 0;
    size_t trafficCars = 0;
    int32_t package0SceneCount = 0;
    int32_t package0CarCount = 0;
    int32_t regionCountEU = 0;
    int32_t regionCountUS = 0;
};

PackageTablesMark MarkTables(const PackageTables& t) {
    return {t.scenes.size(),      t.mapOffsets.size(), t.cars.size(),   t.policeCars.size(), t.trafficCars.size(),
            t.package0SceneCount, t.package0CarCount,  t.regionCountEU, t.regionCountUS};
}

void RestoreTables(PackageTables& t, const PackageTablesMark& m) {
    t.scenes.resize(m.scenes);
    t.mapOffsets.resize(m.mapOffsets);
    t.cars.resize(m.cars);
    t.policeCars.resize(m.policeCars);
    t.trafficCars.resize(m.trafficCars);
    t.package0SceneCount = m.package0SceneCount;
    t.package0CarCount = m.package0CarCount;
    t.regionCountEU = m.regionCountEU;
    t.regionCountUS = m.regionCountUS;
}

// --- Library 0 records ----------------------------------------------------------------------------------------

void ReadEventSlots(TableReader& in, SceneInfo& scene) {
    const int perSlot = in.U16();
    for (SceneEventSlot& slot : scene.eventSlots) {
        int32_t values[k_SceneEventValues] = {};
        for (int j = 0; j < std::min(perSlot, k_SceneEventValues); ++j) {
            values[j] = in.I32();
        }
        in.Skip(int64_t{std::max(perSlot - k_SceneEventValues, 0)} * 4);
        if (perSlot > 0) {
            slot.raceType = values[0] + 1;  // stored as race type − 1
        }
        slot.spare2 = values[1];
        slot.spare3 = values[2];
    }
}

SceneInfo ReadSceneRecord(TableReader& in, int package) {
    int32_t v[k_SceneFileValues + 1] = {};  // v[1] .. v[19], as the file numbers them
    for (int k = 1; k <= k_SceneFileValues; ++k) {
        v[k] = in.I32();
    }
    SceneInfo scene;
    scene.packageId = package;
    scene.pictureSpriteId = v[1];
    scene.pictureFrame = v[2];
    scene.regionKey = v[3];
    scene.nameStringId = v[4];
    scene.minimapSpriteId = v[5];
    scene.bestTime = k_NoBestTime;  // v[6]: no time yet, until the package save says otherwise
    scene.bestScore = v[7];
    scene.spare8to11 = {v[8], v[9], v[10], v[11]};
    scene.musicId = k_SceneMusicAtLoad;  // v[12]
    scene.spare14 = v[14];               // v[13] becomes the scene id
    scene.driftTarget = v[15];
    scene.timeLimit = v[16];
    scene.cashTarget = v[17];
    scene.takedownTarget = v[18];
    scene.bustsLimit = v[19];
    in.Bytes(scene.spareBytes.data(), static_cast<unsigned>(scene.spareBytes.size()));
    ReadEventSlots(in, scene);
    return scene;
}

CarInfo_Player ReadPlayerCar(TableReader& in, int package) {
    int32_t v[k_CarFileValues + 1] = {};
    for (int k = 1; k <= k_CarFileValues; ++k) {
        v[k] = in.I32();
    }
    CarInfo_Player car;
    car.packageId = package;
    car.modelId = v[1];
    car.animObjectId = v[2] + 1;
    car.nameStringId = v[3];
    car.carClass = v[4];
    for (size_t k = 0; k < car.spare5to14.size(); ++k) {
        car.spare5to14[k] = v[5 + k];
    }
    car.engineFamily = v[15];
    car.price = v[16];
    car.sellValue = v[17];
    car.carType = v[18];
    return car;
}

int ReadGenericCars(TableReader& in, int package, std::vector<CarInfo_Generic>& out) {
    const int count = in.U16();
    for (int i = 0; i < count && !in.Failed(); ++i) {
        CarInfo_Generic car;
        car.packageId = package;
        car.recordIndex = in.I32();
        car.animObjectId = in.I32();
        static_assert(k_GenericCarFileValues == 2);
        if (!in.Failed()) {
            out.push_back(car);
        }
    }
    return count;
}

// --- "gamecfg.bar" sections -----------------------------------------------------------------------------------

// Reads min(count, capacity) entries with read(i) and passes over the rest, entryBytes each.
template <typename ReadEntry>
int ReadCapped(TableReader& in, int64_t count, int capacity, int entryBytes, ReadEntry&& read) {
    if (!in.CheckCount(count, entryBytes)) {
        return 0;
    }
    const int kept = static_cast<int>(std::min<int64_t>(count, capacity));
    for (int i = 0; i < kept; ++i) {
        read(i);
    }
    in.Skip((count - kept) * entryBytes);
    return kept;
}

void SeekGameConfigTables(TableReader& in) {
    const int16_t entries = in.I16();
    if (in.Failed()) {
        return;
    }
    if (!in.CheckCount(entries, k_GameCfgTableEntry)) {
        return;
    }
    if (entries < 1) {
        in.Fail("no table entries");  // nothing says where the data starts
        return;
    }
    const int32_t firstOffset = in.I32();
    in.SeekTo(2 + int64_t{k_GameCfgTableEntry} * entries + firstOffset);
}

void ReadPointEvents(TableReader& in, GameConfigTables& t) {
    t.pointEventCount = ReadCapped(in, in.U8(), k_PointEventRows, 8, [&](int i) {
        t.pointEvents[i].money = in.I16();
        t.pointEvents[i].nitro = in.I16();
        t.pointEvents[i].spare2 = in.I16();
        t.pointEvents[i].spare3 = in.I16();
    });
}

void ReadCrimeThresholds(TableReader& in, GameConfigTables& t) {
    t.crimeThresholdCount = ReadCapped(in, in.U8(), k_CrimeLevels, 2, [&](int i) { t.crimeThresholds[i] = in.U16(); });
}

void ReadPlaceRewards(TableReader& in, GameConfigTables& t) {
    t.placeRewardCount = ReadCapped(in, in.U8(), k_PlaceRewards, 4, [&](int i) { t.placeRewards[i] = in.I32(); });
}

void ReadGirls(TableReader& in, GameConfigTables& t) {
    t.girlCount = ReadCapped(in, in.U8(), k_Girls, 5, [&](int i) {
        t.girls[i].unlockLevel = in.U8();
        for (int32_t& bonus : t.girls[i].bonus) {
            bonus = in.U8();
        }
    });
}

void ReadKits(TableReader& in, GameConfigTables& t) {
    constexpr int k_KitBytes = 11 * 4;
    t.kitCount = static_cast<uint8_t>(ReadCapped(in, in.U8(), k_MaxTuningKits, k_KitBytes, [&](int i) {
        TUNING_KIT& kit = t.kits[i];
        kit.category = in.I32();
        kit.type = in.I32();
        for (int32_t& effect : kit.effects) {
            effect = in.I32();
        }
        kit.price = in.I32();
        in.I32();  // the file's unlock level: every kit starts locked, the unlock trees open it
        kit.unlockLevel = k_TuningKitLockedLevel;
        kit.spare10 = in.I32();
    }));
}

void ReadCompletionThresholds(TableReader& in, GameConfigTables& t) {
    ReadCapped(in, in.U8(), k_CompletionLevels, 4, [&](int i) { t.completionThresholds[i] = in.I32(); });
}

void ReadUnlockTree(TableReader& in, std::vector<UnlockRecord>& tree) {
    const int32_t records = in.I32();
    tree.clear();
    if (!in.CheckCount(records, k_UnlockRecordMinBytes)) {
        return;
    }
    tree.resize(static_cast<size_t>(records));
    for (UnlockRecord& record : tree) {
        record.threshold = in.I32();
        record.itemCount = ReadCapped(in, in.I32(), k_MaxUnlockItems, k_UnlockItemValues * 4, [&](int i) {
            record.items[i].type = in.I32();
            record.items[i].a = in.I32();
            record.items[i].b = in.I32();
        });
        if (in.Failed()) {
            return;
        }
    }
}

void ReadAiParams(TableReader& in, GameConfigTables& t) {
    for (int16_t& value : t.aiParams) {
        value = in.I16();
    }
}

void ReadMoneyOverrides(TableReader& in, GameConfigTables& t) {
    t.moneyOverrideCount = ReadCapped(in, in.I32(), k_MaxMoneyOverrides, 12, [&](int i) {
        t.moneyOverrides[i].raceMode = in.I32();
        t.moneyOverrides[i].event = in.I32();
        t.moneyOverrides[i].money = in.I32();
    });
}

// --- InitGame's own tables ------------------------------------------------------------------------------------

int LoadAiRecords(AiTables& ai) {
    std::unique_ptr<IFileReadI> file(IFileReadI::Open(k_AiConfigFile, false));
    if (!file) {
        ReportMissingFile(k_AiConfigFile);
        return k_LoadMissing;
    }
    TableReader in(file.get(), file->fileSize());
    std::array<AiRecord, k_AiRecords> records{};
    for (AiRecord& record : records) {
        int k = 0;
        for (int group : k_AiRecordGroups) {
            for (int j = 0; j < group; ++j) {
                record[k++] = in.I16();
            }
        }
    }
    if (in.Failed()) {
        ReportBadFile(k_AiConfigFile, in.Reason());
        return k_LoadBadData;
    }
    static_assert(k_AiRecords * k_AiRecordBytes == 440);
    ai.records = records;
    ai.levelTable = k_AiLevelTable;
    ai.firstRecord = &ai.records[0];
    return 0;
}

// The steering response curve rises with a soft start to 2048 at the middle and eases into 4096; the square
// curve is i² in 12-bit fixed point.
void FillCurves(AiTables& ai) {
    for (int i = 0; i < k_CurveSize; ++i) {
        int32_t r = 0;
        if (i < k_CurveHalf) {
            const int32_t d = 2 * i;
            r = (d + ((d * d) >> k_FixedShift)) >> 2;
        } else {
            const int32_t a = 2 * i - k_CurveOne;
            r = ((2 * a - ((a + ((a * a) >> k_FixedShift)) >> 1)) >> 1) + k_CurveHalf;
        }
        ai.steeringCurve[i] = static_cast<int16_t>(r);
        ai.squareCurve[i] = static_cast<int16_t>((i * i) >> k_FixedShift);
    }
}

}  // namespace

// --- Game -------------------------------------------------------------------------------------------------------

int Game::InitGame() {
    CProperty::RegisterAll();  // a no-op unless an earlier game released them
    if (g_pTrailManager != nullptr &&
        !g_pTrailManager->Init(k_TrailCount, k_TrailPoints, k_TrailShader, k_TrailTexture, k_TrailPointLife,
                               k_TrailWidth, k_TrailNoSecondTexture, k_TrailMinDistance)) {
        return k_InitTrailsFailed;
    }
    if (g_pLib3D != nullptr && g_pLib3D->m_pShaderMgr != nullptr && g_pLib3D->m_pShaderMgr->PrepareShaders() < 0) {
        debug_out("Failed to prepare shaders!!\n");
        return k_InitShadersFailed;
    }
    if (LoadAiRecords(m_ai) != 0) {
        return k_InitAiConfigFailed;
    }
    FillCurves(m_ai);
    m_ai.carConstants = k_CarConstants;
    LoadTheLanguage();  // the profile's language only; the menu loader reads the rest
    if (LoadConfigFiles() != 0) {
        return k_InitGameConfigFailed;
    }
    m_garage.carSlot = 0;
    CCar::RegisterCarSoundsCallbacks();
    return 0;
}

int Game::Package_LoadConfig(int package) {
    CGamePackage* pkg = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(package);
    if (pkg == nullptr) {
        debug_out("Package_LoadConfig: no package %d\n", package);
        return k_LoadMissing;
    }
    IFileReadI* file = pkg->GetFile(LIB_CONFIG);
    if (file == nullptr) {
        ReportBadFile(pkg->GetName(), "no configuration library");
        return k_LoadMissing;
    }
    s_configLibrary = {ConfigLibraryEnd(*pkg), pkg->GetName()};
    const PackageTablesMark mark = MarkTables(m_tables);
    int result = LoadConfig_Scenes(file, package);
    if (result == 0) {
        result = LoadConfig_MapOffsets(file);
    }
    if (result == 0) {
        result = LoadConfig_Cars(file, package);
    }
    // Zeroed or shrunken counts read as empty tables; the bytes they leave unread give them away.
    if (result == 0 && file->FTell() != s_configLibrary.end) {
        char reason[160];
        std::snprintf(reason, sizeof(reason), "configuration library ends at byte %lld, its tables at byte %lld",
                      static_cast<long long>(s_configLibrary.end), static_cast<long long>(file->FTell()));
        ReportBadFile(pkg->GetName(), reason);
        result = k_LoadBadData;
    }
    pkg->CloseLZMA(LIB_CONFIG);
    s_configLibrary = {};
    if (result != 0) {
        RestoreTables(m_tables, mark);
    }
    return result;
}

int Game::LoadConfig_Scenes(IFileReadI* file, int package) {
    TableReader in(file, s_configLibrary.end);
    const int count = in.U16();
    for (int i = 0; i < count && !in.Failed(); ++i) {
        SceneInfo scene = ReadSceneRecord(in, package);
        if (in.Failed()) {
            break;
        }
        scene.sceneId = static_cast<int32_t>(m_tables.scenes.size()) + 1;
        scene.variantIndex = i + 1;
        if (package == 0) {
            m_tables.regionCountEU += scene.regionKey == k_RegionKeyEU ? 1 : 0;
            m_tables.regionCountUS += scene.regionKey == k_RegionKeyUS ? 1 : 0;
        }
        m_tables.scenes.push_back(scene);
    }
    if (in.Failed()) {
        return ReportConfigLibrary(in);
    }
    if (package == 0) {
        m_tables.package0SceneCount = count;
    }
    debug_out("Scenes num:       %d\n", count);
    return 0;
}

int Game::LoadConfig_MapOffsets(IFileReadI* file) {
    TableReader in(file, s_configLibrary.end);
    const int count = in.U16();
    for (int i = 0; i < count && !in.Failed(); ++i) {
        TMapOffsets offsets;
        for (float* value : {&offsets.extentX, &offsets.extentZ, &offsets.centreX, &offsets.centreZ}) {
            *value = static_cast<float>(in.I32()) / k_MapOffsetScale;
        }
        if (!in.Failed()) {
            m_tables.mapOffsets.push_back(offsets);
        }
    }
    return in.Failed() ? ReportConfigLibrary(in) : 0;
}

int Game::LoadConfig_Cars(IFileReadI* file, int package) {
    TableReader in(file, s_configLibrary.end);
    const int players = in.U16();
    for (int i = 0; i < players && !in.Failed(); ++i) {
        const CarInfo_Player car = ReadPlayerCar(in, package);
        if (!in.Failed()) {
            m_tables.cars.push_back(car);
        }
    }
    const int police = ReadGenericCars(in, package, m_tables.policeCars);
    const int traffic = ReadGenericCars(in, package, m_tables.trafficCars);
    if (in.Failed()) {
        return ReportConfigLibrary(in);
    }
    if (package == 0) {
        m_tables.package0CarCount = players;
    }
    debug_out("Cars player num:  %d\n", players);
    debug_out("Cars police num:  %d\n", police);
    debug_out("Cars traffic num: %d\n", traffic);
    return 0;
}

int Game::LoadConfigFiles() {
    std::unique_ptr<IFileReadI> file(IFileReadI::Open(k_GameConfigFile, false));
    if (!file) {
        ReportMissingFile(k_GameConfigFile);
        return k_LoadMissing;
    }
    std::unique_ptr<GameConfigTables> tables(new (std::nothrow) GameConfigTables());
    if (!tables) {
        ReportMissingFile(k_GameConfigFile);
        return k_LoadMissing;
    }
    if (!m_pPointSystem) {
        m_pPointSystem = std::make_unique<PointSystem>();
    }
    TableReader in(file.get(), file->fileSize());
    SeekGameConfigTables(in);
    ReadPointEvents(in, *tables);
    ReadCrimeThresholds(in, *tables);
    ReadPlaceRewards(in, *tables);
    ReadGirls(in, *tables);
    ReadKits(in, *tables);
    ReadCompletionThresholds(in, *tables);
    ReadUnlockTree(in, tables->completionTree);
    ReadUnlockTree(in, tables->eventsWonTree);
    ReadAiParams(in, *tables);
    ReadMoneyOverrides(in, *tables);
    if (in.Failed()) {
        ReportBadFile(k_GameConfigFile, in.Reason());
        return k_LoadBadData;
    }
    m_gameCfg = std::move(*tables);
    m_pPointSystem->SetEventValues(m_gameCfg.pointEvents);
    m_pPointSystem->SetCrimeThresholds(m_gameCfg.crimeThresholds, m_gameCfg.crimeThresholdCount);
    return 0;
}

void Game::SceneInfo_DBGTraceEvents() {
    for (const SceneInfo& scene : m_tables.scenes) {
        debug_out("Scene %d events:", scene.sceneId);
        for (const SceneEventSlot& slot : scene.eventSlots) {
            debug_out(" [%d %d %d]", slot.raceType, slot.spare2, slot.spare3);
        }
        debug_out("\n");
    }
}
