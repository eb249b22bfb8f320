// The drawn car body: its life, the loading of its model and body textures with the paint mask, the look, the
// level of detail, the wheel pivots, the reflective meshes, the driver or rider and the vigilante roof light.
#include "scene/CarSceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Lib3D/effects/CTrail.h"
#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "app/Game.h"
#include "app/GameStates.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "ids/RaceTypes.h"
#include "ids/StateKinds.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"
#include "scene/Scene.h"
#include "vehicle/Car.h"
#include "vehicle/RoadMap.h"

namespace {

// The car models library of a package: the paint masks of the first body textures.
constexpr int k_CarModelsLibrary = 14;
constexpr int k_CarModelsEntryBytes = 6;

// Paint part p recolours body texture k_PaintTexture[p] in the zone of reference hue k_PaintZone[p].
constexpr std::array<int, k_CarColourGroups> k_PaintTexture = {0, 0, 2, 0};
constexpr std::array<float, k_CarColourGroups> k_PaintZone = {300.0f, 200.0f, 300.0f, 100.0f};
constexpr uint8_t k_AspectApplyAll = k_AspectAllColoursChanged | k_AspectDecalChanged;  // 0x2F

// Levels of detail by camera distance, with 150 units of hysteresis.
constexpr std::array<float, k_CarLevelsOfDetail> k_DistanceLOD = {0.0f, 500.0f, 800.0f, 1500.0f, 10000.0f};
constexpr float k_LODHysteresis = 150.0f;
constexpr int k_LODNotDrawn = 3;  // a level above this is not drawn

// Wheel pivots: a row that only steers and a row that steers and spins; the first two of each are the front.
constexpr std::array<std::array<int, 4>, 2> car_render_pivot_idx = {{{3, 4, 5, 6}, {7, 8, 9, 10}}};
constexpr std::array<int, 4> cop_render_pivot_idx = {7, 8, 9, 10};
constexpr std::array<int, 4> traffic_render_pivot_idx = {7, 8, 9, 10};
constexpr int k_FrontWheels = 2;
constexpr float k_SteerShare = 0.8f;
constexpr float k_WheelRadiusFront = 34.6f;  // movement per radian of spin
constexpr float k_WheelRadiusRear = 36.4f;
constexpr int k_CopSpinSlowKmh = 1;     // below this a police car's wheels turn backwards
constexpr int k_CopEvaluatedFirst = 6;  // pivots evaluated after the police wheels
constexpr int k_CopEvaluatedLast = 9;

// Meshes whose paint groups take the moving sphere-mapped reflection, and the paint shaders.
constexpr std::array<int, 6> k_ReflectiveCandidates = {0, 10, 11, 15, 16, 17};
constexpr int k_ShaderPaintA = SHADER_CAR_PAINT;
constexpr int k_ShaderPaintB = SHADER_CAR_PAINT_GLOSS;

// The rider's animations: what a change to a state plays once and what loops after it.
struct RiderMove {
    int32_t once = 0;
    int32_t then = 0;
    bool thenOnce = false;
};
constexpr std::array<RiderMove, 7> k_RiderMoves = {{{1, 7, true}, {8, 0}, {3, 13}, {2, 9}, {4, 13}, {5, 15}, {6, 0}}};
// A change to riding plays this, by the state it comes from (0-5).
constexpr std::array<int32_t, 6> k_RiderStartRiding = {8, 8, 12, 10, 14, 16};
constexpr int k_DriverAnim = 0;

// The roof light flashes while (race ms mod 1000) / 150 is 1 or 3.
constexpr uint32_t k_RoofFlashPeriodMs = 1000;
constexpr uint32_t k_RoofFlashSliceMs = 150;

AniMgr_v4* PlayerOf(CAniMgr* manager) {
    if (manager == nullptr) return nullptr;
    CAniObj* object = manager->GetAniObj();
    if (object == nullptr) return nullptr;
    const int type = object->GetType();
    const bool animated = type == ANIOBJ_TYPE_ANIM_94 || type == ANIOBJ_TYPE_ANIM_96 || type == ANIOBJ_TYPE_ANIM_MTL ||
                          type == ANIOBJ_TYPE_ANIM_NAMED;
    return animated ? static_cast<AniMgr_v4*>(manager) : nullptr;
}

int TexIndex(int id, int package) { return g_pTexLib != nullptr ? g_pTexLib->GetTexIdx(id, package) : -1; }

// Flags one texture needed and loads it (keeping its data for recolouring when asked); its index or −1.
int LoadOneTexture(int id, int package, bool keepData) {
    if (g_pTexLib == nullptr) return -1;
    const int index = g_pTexLib->SetTexFlags(static_cast<uint16_t>(id), k_TexFlagNeeded, package);
    if (index >= 0) g_pTexLib->RefreshRange(index, index + 1, package, keepData);
    return index;
}

// Loads the needed textures among the ids first .. last of a package.
void RefreshIdRange(int first, int last, int package) {
    if (g_pTexLib == nullptr) return;
    g_pTexLib->RefreshRange(g_pTexLib->GetTexIdSafe(first, package), g_pTexLib->GetTexIdSafe(last, package) + 1,
                            package, false);
}

bool MenuVariantWanted(const Game& game) {
    return game.m_grid.menuCarTextures != 0 &&
           (game.IsStateActive(STATE_KIND_MAIN_MENU) || game.IsStateActive(STATE_KIND_LOAD_MAIN_MENU));
}

}  // namespace

// --- Life ---------------------------------------------------------------------------------------------------------

CarSceneObject::CarSceneObject(int objectId, int index) : StaticSceneObject(objectId, index) {}

CarSceneObject::~CarSceneObject() {
    for (CTrail*& trail : m_trails) {
        if (trail != nullptr && g_pTrailManager != nullptr) g_pTrailManager->FreeTrail(trail);
        trail = nullptr;
    }
    m_pRider.reset();
    m_pRoofLight.reset();
    m_pAniMgr.reset();
}

TrafficSceneObject::TrafficSceneObject(int objectId, int index) : CarSceneObject(objectId, index) { m_trafficBody = 1; }

Vector3d CarSceneObject::GetUPVector() {
    AniMgr_v4* player = PlayerOf(m_pAniMgr.get());
    if (player == nullptr || player->Object()->m_globalPivots.empty()) return CGameObject::GetUPVector();
    const CMatrix& base = player->Object()->m_globalPivots[k_PivotBase].matrix;
    return {base.m[4], base.m[5], base.m[6]};
}

CCar* CarSceneObject::DrivenCar() const {
    const Scene* scene = CurrentScene();
    if (scene == nullptr) return nullptr;
    for (size_t i = 0; i < scene->m_carBodies.raceCars.size(); ++i) {
        if (scene->m_carBodies.raceCars[i].get() == this) return scene->m_raceCars[i];
    }
    for (size_t i = 0; i < scene->m_carBodies.cops.size(); ++i) {
        if (scene->m_carBodies.cops[i].get() == this) return scene->m_cops[i];
    }
    return nullptr;
}

bool CarSceneObject::IsBike() const {
    return g_pMainGameClass != nullptr && g_pMainGameClass->GetCarType(m_model) == CAR_TYPE_BIKE;
}

// --- Loading ------------------------------------------------------------------------------------------------------

int CarSceneObject::LoadCar(int modelObjectId, int textureSlot, int model, CCarAspect* aspect, int package) {
    m_textureSlot = textureSlot;
    m_model = model;
    m_package = package;
    m_modelObjectId = modelObjectId;
    m_pivotCacheValid = false;
    m_reflectiveMeshCount = -1;
    if (const int r = Load(modelObjectId, package); r != 0) return r;
    LoadOneTexture(k_TexCarShared, 0, false);
    const Game* game = g_pMainGameClass;
    const bool menuVariant = game != nullptr && MenuVariantWanted(*game);
    for (int part = 0; part < k_TexCarBodyParts; ++part) {
        PrepareBodyTexture(part, menuVariant && part == 0);
        if (part == 0) {
            const bool menuMask =
                game != nullptr && game->m_grid.menuCarTextures != 0 && !game->IsStateActive(STATE_KIND_RUN);
            if (AttachPaintMask(TexIndex(k_TexSwapTargetFirst + k_TexCarBodyParts * m_textureSlot, package),
                                menuMask) != 0) {
                return k_CarLoadNoMasks;
            }
        }
    }
    if (aspect != nullptr) {
        aspect->m_changeBits = k_AspectApplyAll;
        SetAspect(aspect, false);
    }
    LoadDriver();
    LoadNinoNino();
    return 0;
}

// Loads the model's body texture of this part, moves it into the car's own copy and points the model at the copy.
void CarSceneObject::PrepareBodyTexture(int part, bool menuVariant) {
    if (g_pTexLib == nullptr) return;
    const int modelTexture = k_TexCarBodyBase + k_TexCarBodyStride * m_modelObjectId + part;
    const int source = menuVariant ? k_TexMenuBodyBase + k_TexCarBodyStride * m_modelObjectId : modelTexture;
    const int copy = k_TexSwapTargetFirst + k_TexCarBodyParts * m_textureSlot + part;
    const int sourceIndex = TexIndex(source, m_package);
    const int copyIndex = TexIndex(copy, m_package);
    if (sourceIndex < 0 || copyIndex < 0) {
        std::fprintf(stderr, "car body: texture %d or %d is not in package %d\n", source, copy, m_package);
        return;
    }
    g_pTexLib->CleanRange(sourceIndex, sourceIndex, m_package);
    g_pTexLib->SetTexFlags(static_cast<uint16_t>(source), k_TexFlagNeeded, m_package);
    g_pTexLib->RefreshRange(sourceIndex, sourceIndex + 1, m_package, true);
    g_pTexLib->SwapTextures(sourceIndex, copyIndex, m_package);
    g_pTexLib->CleanRange(sourceIndex, sourceIndex, m_package);
    // The copy holds the car's texture now: it stays needed, so the refreshes of the race keep it.
    g_pTexLib->SetTexFlags(static_cast<uint16_t>(copy), k_TexFlagNeeded, m_package);
    if (m_pAniMgr) m_pAniMgr->ReplaceColorTexture(modelTexture, copy, false);
}

// Reads the model's paint mask from library 14 into the game's mask buffer and gives it to the first copy. A mask
// that does not fit the buffer or the texture is skipped (the car keeps its loaded paint).
int CarSceneObject::AttachPaintMask(int baseIndex, bool menuVariant) {
    Game* game = g_pMainGameClass;
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(m_package);
    LZMAFile* file =
        package != nullptr && package->GetMainTable() != nullptr ? package->GetLZMAFile(k_CarModelsLibrary) : nullptr;
    if (game == nullptr || file == nullptr) {
        std::fprintf(stderr, "car body: the car models library of package %d cannot be opened\n", m_package);
        return k_CarLoadNoMasks;
    }
    const int start = file->ftell();
    int size = package->GetMainTable()->GetLibSize(k_CarModelsLibrary);
    if (size < 0) size = file->fileSize() - start;
    const int count = size >= 2 ? file->readShort() : 0;
    const int directoryEnd = 2 + k_CarModelsEntryBytes * count;
    int entry = m_modelObjectId - 1;
    if (menuVariant) entry += (count - 1) / 2;
    if (entry < 0 || entry >= count || directoryEnd > size) {
        std::fprintf(stderr, "car body: object %d has no paint mask (entry %d of %d)\n", m_modelObjectId, entry, count);
    } else {
        file->skip(k_CarModelsEntryBytes * entry);
        const int offset = file->readInt();
        const int record = directoryEnd + offset;
        file->fseek(static_cast<unsigned>(start + record), 0);
        const int32_t side = offset >= 0 && record + 8 <= size ? file->readInt() : -1;
        const int32_t bytes = side > 0 ? file->readInt() : -1;
        const auto buffer = static_cast<int32_t>(game->m_grid.paintMask.size());
        CTextureInfo* info = nullptr;
        if (g_pTexLib != nullptr && baseIndex >= 0 && g_pTexLib->GetPack(m_package) != nullptr &&
            baseIndex < g_pTexLib->GetPack(m_package)->m_nCount) {
            info = &g_pTexLib->GetPack(m_package)->m_pEntries[baseIndex];
        }
        if (bytes <= 0 || bytes > buffer || bytes > size - record - 8) {
            std::fprintf(stderr, "car body: the paint mask of object %d (%d bytes) does not fit its buffer\n",
                         m_modelObjectId, bytes);
        } else if (info == nullptr || !info->HasOwnTexture()) {
            std::fprintf(stderr, "car body: object %d has no body texture for its paint mask\n", m_modelObjectId);
        } else {
            file->read(game->m_grid.paintMask.data(), static_cast<unsigned>(bytes));
            if (info->m_pOwned->SetMask(game->m_grid.paintMask.data(), side, bytes) != 0) {
                std::fprintf(stderr, "car body: the paint mask of object %d does not fit its texture\n",
                             m_modelObjectId);
            }
        }
    }
    package->CloseLZMA(k_CarModelsLibrary);
    return 0;
}

int CarSceneObject::LoadCopCar(int modelObjectId, int copIndex) {
    m_textureSlot = copIndex;
    m_model = copIndex;
    m_package = 0;
    m_modelObjectId = modelObjectId;
    m_pivotCacheValid = false;
    const int r = Load(modelObjectId, 0);
    RefreshIdRange(k_TexPackageRangeFirst, k_TexPackageRangeLast, 0);
    return r;
}

void CarSceneObject::CleanTextures() {
    if (g_pTexLib == nullptr) return;
    for (int part = 0; part < k_TexCarBodyParts; ++part) {
        for (const int id : {k_TexSwapTargetFirst + k_TexCarBodyParts * m_textureSlot + part,
                             k_TexCarBodyBase + k_TexCarBodyStride * m_modelObjectId + part}) {
            const int index = TexIndex(id, m_package);
            if (index >= 0) g_pTexLib->CleanRange(index, index, m_package);
        }
    }
}

void CarSceneObject::RefreshBaseTexture() {
    if (g_pTexLib == nullptr) return;
    const int copyIndex = TexIndex(k_TexSwapTargetFirst + k_TexCarBodyParts * m_textureSlot, m_package);
    if (copyIndex >= 0) PrepareBodyTexture(0, false);
}

// --- The look -----------------------------------------------------------------------------------------------------

void CarSceneObject::SetAspect(CCarAspect* aspect, bool) {
    if (aspect == nullptr) return;
    m_aspect = *aspect;
    const uint8_t bits = aspect->m_changeBits;
    if ((bits & k_AspectDecalChanged) != 0) {
        // The decal stages of a model name the first decal or the no-decal texture; a car without a decal shows
        // the no-decal texture and loads nothing.
        const int decal = aspect->m_look.decal;
        const int shown = decal >= 0 ? k_TexDecalFirst + decal : k_TexNoDecal;
        if (decal >= 0) LoadOneTexture(shown, 0, false);
        if (m_pAniMgr) {
            m_pAniMgr->ReplaceColorTexture(k_TexDecalFirst, shown, false);
            m_pAniMgr->ReplaceColorTexture(k_TexNoDecal, shown, false);
        }
        aspect->m_changeBits = static_cast<uint8_t>(aspect->m_changeBits & ~k_AspectDecalChanged);
    }
    for (int part = 0; part < k_CarColourGroups; ++part) {
        const auto bit = static_cast<uint8_t>(k_AspectColourChanged0 << part);
        if ((bits & bit) == 0) continue;
        const CarColourGroup& c = aspect->m_look.colours[static_cast<size_t>(part)];
        const int id =
            k_TexSwapTargetFirst + k_TexCarBodyParts * m_textureSlot + k_PaintTexture[static_cast<size_t>(part)];
        CTextureInfo* info =
            g_pTexLib != nullptr ? g_pTexLib->GetTexture(static_cast<uint16_t>(id), m_package) : nullptr;
        if (info != nullptr && info->HasOwnTexture()) {
            info->m_pOwned->AlterHSV(c.hue, c.saturation, c.value, k_PaintZone[static_cast<size_t>(part)]);
        }
        aspect->m_changeBits = static_cast<uint8_t>(aspect->m_changeBits & ~bit);
    }
}

// --- Level of detail ----------------------------------------------------------------------------------------------

void CarSceneObject::UpdateLOD() {
    if ((m_stateFlags & k_CarObjectPlayer) != 0) {
        m_lod = 0;
        return;
    }
    const CCamera* camera = g_pLib3D != nullptr ? g_pLib3D->GetCamera() : nullptr;
    if (camera == nullptr) return;
    Vector3d t;
    m_worldMatrix.GetTranslation(t);
    const float d = (camera->GetPos() - t).Length();
    for (int i = k_CarLevelsOfDetail - 1; i >= 1; --i) {
        const float limit = k_DistanceLOD[static_cast<size_t>(i)];
        if (d > limit + k_LODHysteresis || i == 1) {
            m_lod = i;
            break;
        }
        if (m_lod == i && d > limit - k_LODHysteresis) break;
    }
    if (m_lod > k_LODNotDrawn) m_visible = false;
}

// --- Wheel pivots -------------------------------------------------------------------------------------------------

float CarSceneObject::TakeMovement() {
    Vector3d t;
    m_worldMatrix.GetTranslation(t);
    const float moved = (t - m_previousTranslation).Length();
    m_previousTranslation = t;
    return moved;
}

// Each pivot of the row: identity, steered about Z (front wheels), spun about X, then placed by its rest matrix,
// lifted by the wheel's suspension in the model's frame and carried by pivot 0.
void CarSceneObject::RebuildWheelPivots(const std::array<int, 4>& pivots, bool steer, bool spin, bool lift,
                                        float steering, float halfPi, float movement, float sign) {
    AniMgr_v4* player = PlayerOf(m_pAniMgr.get());
    AniObj_v4& object = *player->Object();
    const auto pivotCount = static_cast<int>(object.m_globalPivots.size());
    const CMatrix& base = object.m_globalPivots[k_PivotBase].matrix;
    for (int w = 0; w < 4; ++w) {
        const int pivot = pivots[static_cast<size_t>(w)];
        if (pivot >= pivotCount || pivot >= k_CarPivotCache) continue;
        CMatrix m;
        if (steer && w < k_FrontWheels && halfPi != 0.0f) m.RotateZ(steering * k_SteerShare / halfPi);
        if (spin) {
            m_wheelSpin[static_cast<size_t>(w)] += sign * movement / k_WheelRadiusFront;
            m.RotateX(m_wheelSpin[static_cast<size_t>(w)]);
        }
        m.PreMult(&m_restMatrices[static_cast<size_t>(pivot)]);
        if (lift) {
            CMatrix suspension;
            suspension.SetTranslation(0.0f, static_cast<float>(m_suspension[static_cast<size_t>(w)]), 0.0f);
            m.PreMult(&suspension);
        }
        m.PreMult(&base);
        object.m_globalPivots[static_cast<size_t>(pivot)].matrix.Load(&m);
        object.MarkGlobalComputed(pivot);
    }
}

void CarSceneObject::ComputePivotsCar(float kmh, float steering, float halfPi, bool animateWheels) {
    AniMgr_v4* player = PlayerOf(m_pAniMgr.get());
    if (player == nullptr || player->Object()->m_globalPivots.empty()) return;
    AniObj_v4& object = *player->Object();
    const auto meshCount = static_cast<int>(object.m_meshes.size());
    const auto pivotCount = static_cast<int>(object.m_globalPivots.size());
    player->ComputeGlobalPivot(k_PivotBase);
    if (!m_pivotCacheValid) {
        const int cached = std::min({meshCount, pivotCount, k_CarPivotCache});
        for (int i = 0; i < cached; ++i) player->GetLocalPivotMtx(i, m_restMatrices[static_cast<size_t>(i)]);
        m_pivotCacheValid = true;
    }
    player->ComputeGlobalPivot(k_PivotBody);
    const float movement = TakeMovement();
    if (animateWheels) {
        const float sign = kmh <= 0.0f ? -1.0f : 1.0f;
        RebuildWheelPivots(car_render_pivot_idx[0], true, false, true, steering, halfPi, movement, sign);
        RebuildWheelPivots(car_render_pivot_idx[1], true, true, true, steering, halfPi, movement, sign);
        for (int i = k_PivotLastWheel + 1; i <= std::min(meshCount, pivotCount - 1); ++i) player->ComputeGlobalPivot(i);
    } else {
        for (int i = car_render_pivot_idx[0][0]; i <= std::min(meshCount, pivotCount - 1); ++i) {
            player->ComputeGlobalPivot(i);
        }
    }
}

void CarSceneObject::ComputePivotsCop(int kmh) {
    AniMgr_v4* player = PlayerOf(m_pAniMgr.get());
    if (player == nullptr || player->Object()->m_globalPivots.empty()) return;
    AniObj_v4& object = *player->Object();
    const auto meshCount = static_cast<int>(object.m_meshes.size());
    const auto pivotCount = static_cast<int>(object.m_globalPivots.size());
    if (!m_pivotCacheValid) {
        // Indices 0 up to and including the mesh count, within the pivots and the cache.
        const int cached = std::min({meshCount + 1, pivotCount, k_CarPivotCache});
        for (int i = 0; i < cached; ++i) player->GetLocalPivotMtx(i, m_restMatrices[static_cast<size_t>(i)]);
        m_pivotCacheValid = true;
    }
    const float movement = TakeMovement();
    const float sign = kmh < k_CopSpinSlowKmh ? -1.0f : 1.0f;
    RebuildWheelPivots(cop_render_pivot_idx, false, true, false, 0.0f, 0.0f, movement, sign);
    for (int i = k_CopEvaluatedFirst; i <= std::min(k_CopEvaluatedLast, pivotCount - 1); ++i) {
        player->ComputeGlobalPivot(i);
    }
}

void CarSceneObject::ComputePivotsTraffic(int kmh) {
    AniMgr_v4* player = PlayerOf(m_pAniMgr.get());
    if (player == nullptr || player->Object()->m_globalPivots.empty()) return;
    AniObj_v4& object = *player->Object();
    const auto pivotCount = static_cast<int>(object.m_globalPivots.size());
    if (!m_pivotCacheValid) {
        const int cached = std::min({static_cast<int>(object.m_meshes.size()) + 1, pivotCount, k_CarPivotCache});
        for (int i = 0; i < cached; ++i) player->GetLocalPivotMtx(i, m_restMatrices[static_cast<size_t>(i)]);
        m_pivotCacheValid = true;
    }
    const float movement = TakeMovement();
    RebuildWheelPivots(traffic_render_pivot_idx, false, true, false, 0.0f, 0.0f, movement,
                       kmh < k_CopSpinSlowKmh ? -1.0f : 1.0f);
    for (int i = k_CopEvaluatedFirst; i <= std::min(k_CopEvaluatedLast, pivotCount - 1); ++i) {
        player->ComputeGlobalPivot(i);
    }
}

void CarSceneObject::UpdateRotationAngles(float front, float rear, float) {
    for (int w = 0; w < 4; ++w) {
        m_wheelSpin[static_cast<size_t>(w)] +=
            w < k_FrontWheels ? front / k_WheelRadiusFront : rear / k_WheelRadiusRear;
    }
}

// --- Reflections --------------------------------------------------------------------------------------------------

void CarSceneObject::UpdateReflectionCoordinates() {
    AniMgr_v4* player = PlayerOf(m_pAniMgr.get());
    if (m_lod != 0 || player == nullptr || player->Object()->m_globalPivots.size() <= k_PivotBody) return;
    AniObj_v4& object = *player->Object();
    player->ComputeGlobalPivot(k_PivotBody);
    if (m_reflectiveMeshCount < 0) {
        m_reflectiveMeshCount = 0;
        for (const int mesh : k_ReflectiveCandidates) {
            if (mesh >= static_cast<int>(object.m_meshes.size())) continue;
            for (int g = 0; g < object.GetMeshGroupCount(mesh); ++g) {
                const int shader = object.GetMeshGroupShader(mesh, g);
                if (shader == k_ShaderPaintA || shader == k_ShaderPaintB) {
                    m_reflectiveMeshes[static_cast<size_t>(m_reflectiveMeshCount++)] = mesh;
                    break;
                }
            }
        }
    }
    object.InitUpdateSphericalTexCoord();
    object.UpdateSphericalTexCoord(&object.m_globalPivots[k_PivotBody].matrix, m_reflectiveMeshes.data(),
                                   m_reflectiveMeshCount, 0.0f, 0.0f);
}

// --- Driver and rider ---------------------------------------------------------------------------------------------

void CarSceneObject::LoadDriver() {
    m_pRider.reset();
    Game* game = g_pMainGameClass;
    if (game == nullptr || game->m_pScene == nullptr || game->IsStateActive(STATE_KIND_NEW_UNLOCKED_CARS)) return;
    const int type = game->GetCarType(m_model);
    int object = 0;
    int animation = 0;
    if (type == CAR_TYPE_BIKE) {
        object = k_ObjectRider;
        animation = k_RiderStartAnim;
    } else if (type == CAR_TYPE_CAR) {
        object = k_ObjectDriver;
        animation = k_DriverAnim;
    } else {
        return;
    }
    auto rider = std::make_unique<StaticSceneObject>(object, object);
    if (rider->Load(object, m_package) != 0) return;
    RefreshIdRange(k_TexPackageRangeFirst, k_TexPackageRangeLast, m_package);
    rider->m_worldMatrix.Load(&m_worldMatrix);
    rider->SetAnim(animation, true, k_AnimSpeedNormal);
    m_pRider = std::move(rider);
}

void CarSceneObject::UpdateDriverState(float) {
    if (!IsBike() || !m_pRider || !m_pRider->m_pAniMgr) return;
    // TODO: while the start cut-scene camera runs the forced state becomes 1, once the cut-scenes exist.
    int state = BIKER_RIDING;
    if (const CCar* car = DrivenCar(); car != nullptr) {
        // TODO: the recorded speed parameter 2 during a replay, once the recorder exists.
        state = car->m_fSpeed == 0.0f ? BIKER_STOPPED : BIKER_RIDING;
        // TODO: the leans by the car's display angles (roll above 80 leans left, below −80 right; pitch above 40
        // forward, below −40 back, the pitch winning), once the car display pose exists.
    }
    if (m_forcedRiderState >= 0) {
        state = m_forcedRiderState;
        m_forcedRiderState = -1;
    }
    if (state == m_riderState) return;
    const int from = m_riderState;
    m_riderState = state;
    CAniMgr& anim = *m_pRider->m_pAniMgr;
    anim.ClearAniQueue();
    if (state == BIKER_RIDING) {
        if (from == BIKER_RIDING || from == BIKER_WAVE) return;
        anim.SetAnim(k_RiderStartRiding[static_cast<size_t>(std::clamp(from, 0, 5))], false, k_AnimSpeedNormal);
        anim.QueueAnim(k_RiderMoves[BIKER_RIDING].then, true);
        return;
    }
    const RiderMove& move = k_RiderMoves[static_cast<size_t>(std::clamp(state, 0, static_cast<int>(BIKER_WAVE)))];
    anim.SetAnim(move.once, false, k_AnimSpeedNormal);
    anim.QueueAnim(move.then, !move.thenOnce);
}

void CarSceneObject::RenderDriver() {
    Game* game = g_pMainGameClass;
    if (!m_pRider || game == nullptr) return;
    const gxGameState* top = game->CurrentState();
    if (top != nullptr && const_cast<gxGameState*>(top)->isKindOf(STATE_KIND_INGAME_MENU)) return;
    const CCar* playerCar = game->m_pScene != nullptr ? game->m_pScene->GetPlayerCar() : nullptr;
    if (IsBike() && playerCar != nullptr && playerCar->m_CrashFrame >= 0) return;
    m_pRider->m_worldMatrix.Load(&m_worldMatrix);
    AniMgr_v4* player = PlayerOf(m_pAniMgr.get());
    if (!IsBike() && player != nullptr &&
        k_PlaceholderDriverSeat < static_cast<int>(player->Object()->m_placeholders.size())) {
        CMatrix seat;
        player->ComputeRelativePCH(k_PlaceholderDriverSeat, &seat, false);
        Vector3d offset;
        seat.GetTranslation(offset);
        m_pRider->m_worldMatrix.Translate(offset.x, offset.y, offset.z);
    }
    if (m_pRider->IsVisible()) {
        m_pRider->Update();
        m_pRider->Render(0u);
    }
}

// --- Roof light ---------------------------------------------------------------------------------------------------

void CarSceneObject::LoadNinoNino() {
    m_pRoofLight.reset();
    Game* game = g_pMainGameClass;
    Scene* scene = game != nullptr ? game->m_pScene.get() : nullptr;
    if (scene == nullptr || scene->m_pMap == nullptr || scene->m_pMap->m_raceType != RACE_TYPE_VIGILANTE) return;
    if (m_textureSlot != scene->m_pMap->m_playerIndex) return;
    auto light = std::make_unique<StaticSceneObject>(k_ObjectRoofLight, k_ObjectRoofLight);
    if (light->Load(k_ObjectRoofLight, 0) != 0) return;
    LoadOneTexture(k_TexRoofLight, 0, false);
    m_pRoofLight = std::move(light);
}

void CarSceneObject::RenderNinoNino() {
    if (!m_pRoofLight) return;
    AniMgr_v4* player = PlayerOf(m_pAniMgr.get());
    m_pRoofLight->m_worldMatrix.Load(&m_worldMatrix);
    if (player != nullptr && k_PlaceholderRoofLight < static_cast<int>(player->Object()->m_placeholders.size())) {
        CMatrix roof;
        player->ComputeRelativePCH(k_PlaceholderRoofLight, &roof, false);
        Vector3d offset;
        roof.GetTranslation(offset);
        m_pRoofLight->m_worldMatrix.Translate(offset.x, offset.y, offset.z);
    }
    if (m_pRoofLight->IsVisible()) {
        m_pRoofLight->Update();
        m_pRoofLight->Render(0u);
    }
    const Game* game = g_pMainGameClass;
    const Scene* scene = game != nullptr ? game->m_pScene.get() : nullptr;
    const CCar* car = scene != nullptr ? scene->GetPlayerCar() : nullptr;
    if (car == nullptr) return;
    const uint32_t slice =
        (static_cast<uint32_t>(car->m_clocks.raceTime.GetTimeInMilliSeconds()) % k_RoofFlashPeriodMs) /
        k_RoofFlashSliceMs;
    if (slice == 1 || slice == 3) GlowBillboard(k_TexRoofLightGlow, k_PlaceholderRoofLight);
}
