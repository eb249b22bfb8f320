// The track files of a scene: its placed objects, lights and nav line (library 1), its lightmap (library 6), its
// particle emitter placements (library 10) and its visibility lists (library 11). Every count, length, offset and
// index read from a file is checked against the bytes its library holds and the tables that exist before it is
// used; a file that does not fit gives one line on standard error and the reader's negative code, and what was
// read so far stays with the scene, which releases it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Lib3D/effects/ParticleManager.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "Lib3D/render/Camera.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Light.h"
#include "app/Game.h"
#include "core/Debug.h"
#include "ids/ObjectIds.h"
#include "ids/PackageLibs.h"
#include "io/LZMAFile.h"
#include "scene/GameResource.h"
#include "scene/Scene.h"
#include "scene/SceneLibrary.h"
#include "vehicle/CollisionBody.h"
#include "vehicle/RoadMap.h"

namespace {

// The smallest record, one with no attribute text, is 33 bytes. ReadPlacedObjects uses this both
// to bound the object count and to check each record before reading it.
constexpr int k_PlacedRecordFixedBytes = 2 + 12 + 16 + 1 + 2;  // id, position, quaternion, kind, text length
// One byte carries both nibbles: 0x25 gives kind 5 and flags 0x20. The flags stay in the high bits
// and are not shifted down.
constexpr uint8_t k_KindMask = 0x0f;
constexpr uint8_t k_FlagsMask = 0xf0;
constexpr uint8_t k_ObjFlagUsedByScene = 1;
constexpr int k_MovableBodyValue = 3;  // a movable placed object's body: not counted as knocked
constexpr int k_EmitterRecordBytes = 16;
constexpr int k_LightmapHeaderBytes = 12;
constexpr int k_LightmapPaletteColours = 256;
constexpr int k_LightmapPaletteBytes = 4 * k_LightmapPaletteColours;
constexpr uint8_t k_LightmapRepeat = 0x80;
constexpr uint8_t k_LightmapRunMask = 0x7f;
constexpr float k_LightsAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// Bytes of a light's record after its type byte; 0 for a type that makes no light.
int LightRecordBytes(int type) {
    constexpr int k_Colour = 4;
    constexpr int k_Vec3 = 12;
    // An omni light takes 16 bytes, a spot 56 and a specular 28. loadLights checks only the sum of
    // these before it reads, so they must agree with what Light::load consumes.
    switch (type) {
        case LIGHT_TYPE_OMNI:
            return k_Colour + k_Vec3;
        case LIGHT_TYPE_SPOT:
            return k_Colour + 4 * k_Vec3 + 4;
        case LIGHT_TYPE_SPECULAR:
            return k_Colour + 2 * k_Vec3;
        default:
            return 0;
    }
}

bool IsAnimatedPlacedType(int type) { return type == ANIOBJ_TYPE_ANIM_MTL || type == ANIOBJ_TYPE_ANIM_NAMED; }

// Returns the code it is given, so a reader can report and leave in one statement.
int Refuse(int sceneId, const char* what, int code) {
    S_Print("scene %d: %s\n", sceneId, what);
    return code;
}

int PackageOfScene(int sceneId) {
    const Game* game = g_pMainGameClass;
    const int index = Game::GetSceneIndex(sceneId);
    // Package 0 stands in when there is no game or the scene is not in its table.
    if (game == nullptr || index < 0 || static_cast<size_t>(index) >= game->m_tables.scenes.size()) return 0;
    return game->m_tables.scenes[static_cast<size_t>(index)].packageId;
}

constexpr float k_UnitAxis = 4096.0f;  // a collision box's axes are 12-bit unit vectors

constexpr float k_CarUnitsReach = 2.0e9f;  // past an int32's reach a coordinate from a file is no place at all

// Converting a float outside the integer's range is undefined in C++, so such a value becomes 0. A
// NaN fails both comparisons and becomes 0 too. Other values lose their fraction towards zero:
// -3.9 gives -3.
int32_t Truncated(float v) { return v > -k_CarUnitsReach && v < k_CarUnitsReach ? static_cast<int32_t>(v) : 0; }

// A render-space point (x, y, z) in car units: x negated, y and z swapped, truncated.
Vector4s ToCarUnits(const float* v) { return Vector4s(Truncated(-v[0]), Truncated(v[2]), Truncated(v[1])); }

// A render-space direction as a car-space unit axis.
Vector4s ToCarAxis(const float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector would divide by zero, so it gets scale 0 and comes out as a zero axis. For (0,
    // 3, 4) the length is 5 and the scale 819.2, which gives (0, 3276, 2457) after the swap and
    // truncation.
    const float s = length > 0.0f ? k_UnitAxis / length : 0.0f;
    const float scaled[3] = {v[0] * s, v[1] * s, v[2] * s};
    return ToCarUnits(scaled);
}

}  // namespace

// --- Library 1: placed objects, lights and the nav line ---------------------------------------------------------

int Scene::LoadSceneFromFile(int sceneId, SceneLibrary& file) {
    const int package = PackageOfScene(sceneId);
    // The objects come before the lights in the same stream, and neither reader seeks, so these
    // two calls must keep this order.
    if (const int r = ReadPlacedObjects(sceneId, file, package); r != 0) return r;
    // Both negative codes of loadLights reach the caller as k_TrackErrObjects.
    if (loadLights(file) < 0) return k_TrackErrObjects;
    // TODO: the nav line (NavLine::Load of the minimap and nav line), which reads the rest of the record and
    // fails the track with k_TrackErrNavLine.
    file.Close();
    // This refuses a null g_pObjLib. CollectAnimatedObjects and PlaceMovableBoxes use that pointer
    // untested, so they must come after it. They also need the models it loads.
    if (const int r = LoadPlacedModels(sceneId, package); r != 0) return r;
    CollectAnimatedObjects(package);
    SpawnPowerups();
    PlaceMovableBoxes(package);
    if (m_pMap != nullptr) {
        // The scene keeps ownership; the map is handed bare pointers in the order of
        // m_sceneObjects.
        std::vector<IMapSceneObject*> bodies;
        bodies.reserve(m_sceneObjects.size());
        for (const auto& o : m_sceneObjects) bodies.push_back(o.get());
        m_pMap->AddStaticCollisionBodies(bodies.data(), static_cast<int>(bodies.size()));
    }
    // Set only after the steps above have succeeded, so a refused track does not become the loaded
    // scene.
    if (g_pMainGameClass != nullptr) g_pMainGameClass->m_params.loadedSceneId = sceneId;
    return 0;
}

int Scene::ReadPlacedObjects(int sceneId, SceneLibrary& file, int package) {
    LZMAFile* in = file.File();
    if (in == nullptr) return Refuse(sceneId, "no track file", k_TrackErrNoObjects);
    // The count is read as unsigned, up to 65535. A library with fewer than two bytes counts as
    // zero objects and is refused just below.
    const int count = file.BytesLeft() >= 2 ? static_cast<uint16_t>(in->readShort()) : 0;
    if (count == 0) {
        debug_out("No objects in scene!\n");
        return Refuse(sceneId, "the track holds no objects", k_TrackErrNoObjects);
    }
    // Dividing the bytes left bounds the count before anything is reserved: 100 bytes allow at
    // most 3 objects. The objects of an earlier load are still in place if this refuses.
    if (count > file.BytesLeft() / k_PlacedRecordFixedBytes)
        return Refuse(sceneId, "the track's object count runs past its file", k_TrackErrObjectArray);
    m_sceneObjects.clear();
    // LoadParticleEmitters appends to this same list, so it has to run after this function or its
    // placements are lost here.
    m_trackEmitters.clear();
    m_sceneObjects.reserve(static_cast<size_t>(count));
    // One buffer serves all the records; the extra byte is for the terminator.
    std::array<char, k_AttributeTextMax + 1> text{};
    for (int i = 0; i < count; ++i) {
        // The count check reckoned with empty texts. Texts read so far may have used up the bytes
        // of later records, so the room is checked again for each one.
        if (file.BytesLeft() < k_PlacedRecordFixedBytes)
            return Refuse(sceneId, "a placed object runs past the track file", k_TrackErrBadRecord);
        const int objectId = static_cast<uint16_t>(in->readShort());
        // Each pass that completes adds exactly one object, so i is also its place in
        // m_sceneObjects. The collision bodies and the visibility lists refer to objects by that
        // number.
        auto object = std::make_unique<StaticSceneObject>(objectId, i);
        std::array<float, 3> p{};
        std::array<float, 4> q{};
        for (float& v : p) v = in->readFloat();
        for (float& v : q) v = in->readFloat();
        object->SetQuat(q[0], q[1], q[2], q[3]);
        object->SetTranslation(p[0], p[1], p[2]);
        object->m_spawnPosition = p;
        object->m_spawnQuat = q;
        const auto kindByte = static_cast<uint8_t>(in->readChar());
        object->m_kind = kindByte & k_KindMask;
        object->m_flags = kindByte & k_FlagsMask;
        // The length is signed. A negative one passes the limits below and is treated as no text.
        const int length = in->readShort();
        if (length > k_AttributeTextMax || length > file.BytesLeft())
            return Refuse(sceneId, "a placed object's attribute text is too long for the track", k_TrackErrBadRecord);
        if (length > 0) {
            in->read(text.data(), static_cast<unsigned>(length));
            // Without the terminator, the tail of a longer text from an earlier record would be
            // parsed along with this one.
            text[static_cast<size_t>(length)] = '\0';
            object->ParseObjectAttributes(text.data());
        }
        // The emitters, the hidden state and the collision flag come from the parsed attributes,
        // so these steps follow the parsing. ApplyKindRules goes last because it reads m_hidden to
        // choose the kind.
        StartAttributeEmitters(*object, p);
        if (object->m_attributes.invisible) object->m_hidden = true;
        if (object->m_attributes.staticCollision) object->m_flags |= k_PlacedStaticCollision;
        ApplyKindRules(*object, i, package);
        m_sceneObjects.push_back(std::move(object));
    }
    return 0;
}

void Scene::StartAttributeEmitters(StaticSceneObject& object, const std::array<float, 3>& position) {
    const Vector3d at(position[0], position[1], position[2]);
    // The attribute count is cut to the size of the list it indexes; zero or a negative count
    // starts nothing.
    const int n = std::min(object.m_attributes.particleCount, k_AttributeListMax);
    for (int k = 0; k < n; ++k) {
        const TrackEmitter e{object.m_attributes.particles[static_cast<size_t>(k)], at};
        // The placement is remembered even when there is no particle manager yet, so that
        // AddTrackEmitters can hand it over later.
        m_trackEmitters.push_back(e);
        if (m_pParticleManager != nullptr) m_pParticleManager->AddEmitter(e.particleSystem, e.position);
    }
}

void Scene::ApplyKindRules(StaticSceneObject& object, int index, int package) {
    // The order of the three tests matters. A survey marker is first given a hidden kind, which
    // then hides it, and the hidden state then makes it plain.
    if (object.ObjectId() == k_ObjSurveyMarker) object.m_kind = PLACED_KIND_HIDDEN_B;
    if (object.m_kind == PLACED_KIND_HIDDEN_A || object.m_kind == PLACED_KIND_HIDDEN_B) object.m_hidden = true;
    // This relies on the numeric order of the kinds. Within the range, a visible object becomes
    // movable and a hidden one plain, so an object marked invisible by its text gets no movable
    // body below.
    if (object.m_kind >= PLACED_KIND_MOVABLE && object.m_kind <= PLACED_KIND_HIDDEN_B)
        object.m_kind = object.m_hidden ? PLACED_KIND_PLAIN : PLACED_KIND_MOVABLE;
    if (g_pObjLib != nullptr)
        g_pObjLib->SetObjFlags(static_cast<unsigned short>(object.ObjectId()), k_ObjFlagUsedByScene, package);
    // The body is registered by index alone, as the model and its radius are not loaded yet.
    // PlaceMovableBoxes gives it a box later.
    if (object.m_kind == PLACED_KIND_MOVABLE && m_pMap != nullptr) m_pMap->AddCollidableBody(index, k_MovableBodyValue);
}

int Scene::loadLights(SceneLibrary& file) {
    // Cleared before any check, so a refused or empty light table leaves no lights from an earlier
    // track.
    m_lights.clear();
    LZMAFile* in = file.File();
    if (in == nullptr || file.BytesLeft() < 1) return k_LightsErrNoTypes;
    const int count = static_cast<uint8_t>(in->readChar());
    if (count == 0) return 0;
    // The type bytes of all the lights stand together ahead of the records, one byte a light.
    if (count > file.BytesLeft()) {
        S_Print("the track's light types run past its file\n");
        return k_LightsErrNoTypes;
    }
    std::vector<uint8_t> types(static_cast<size_t>(count));
    in->read(types.data(), static_cast<unsigned>(count));
    int recordBytes = 0;
    // An omni and a spot together need 16 + 56 = 72 bytes. The count is at most 255, so the sum
    // cannot overflow.
    for (const uint8_t t : types) recordBytes += LightRecordBytes(t);
    if (recordBytes > file.BytesLeft()) {
        S_Print("the track's light records run past its file\n");
        return k_LightsErrTruncated;
    }
    m_lights.reserve(static_cast<size_t>(count));
    for (const uint8_t t : types) {
        // A type that makes no light reads no record and takes no slot.
        std::unique_ptr<Light> light = Light::Create(t);
        // Skipped types leave no gap: a light's place in m_lights is the slot number EnableLights
        // and DisableLights use.
        if (light == nullptr) continue;
        light->load(in);
        m_lights.push_back(std::move(light));
    }
    return 0;
}

void Scene::EnableLights() {
    Lib3D* lib = g_pLib3D;
    if (lib == nullptr) return;
    lib->SetLightModelAmbient(k_LightsAmbient);
    CCamera* camera = lib->GetCamera();
    // Without a camera both matrices are passed as null.
    CMatrix* view = camera != nullptr ? &camera->m_viewMtx : nullptr;
    CMatrix viewNormals;
    if (view != nullptr) {
        // The inverse transpose keeps directions right under scaling. The translation is cleared
        // because a direction turns with the view but does not move with it.
        viewNormals = *view->InverseXPose();
        viewNormals.SetTranslation(0.0f, 0.0f, 0.0f);
    }
    for (size_t i = 0; i < m_lights.size(); ++i)
        m_lights[i]->Enable(static_cast<int>(i), view, view != nullptr ? &viewNormals : nullptr);
}

void Scene::DisableLights() {
    // The slot numbers match those of EnableLights only if m_lights has not changed in between.
    for (size_t i = 0; i < m_lights.size(); ++i) m_lights[i]->Disable(static_cast<int>(i));
}

int Scene::LoadPlacedModels(int sceneId, int package) {
    if (g_pObjLib == nullptr) return Refuse(sceneId, "no object library", k_TrackErrObjects);
    // The animated list holds bare pointers to placed objects, so entries from an earlier load are
    // dropped before it is filled again.
    m_animatedObjects.Resize(0);
    m_powerups.clear();
    int previousId = -1;
    for (size_t i = 0; i < m_sceneObjects.size(); ++i) {
        StaticSceneObject& object = *m_sceneObjects[i];
        const int id = object.ObjectId();
        // Neighbours with the same id share one library load. Ids 7, 7, 9, 7 load three times,
        // since only the previous id is remembered.
        if (id != previousId) {
            const int index = g_pObjLib->GetObjIndex(id, package);
            // A missing id is only logged here; the result of LoadObjectIndex decides whether the
            // track fails.
            if (index < 0) debug_out("ERROR !!! : Object %d not found (index %zu)\n", id, i);
            if (g_pObjLib->LoadObjectIndex(index, package) < 0) {
                S_Print("scene %d: object %d of placed object %zu cannot be loaded\n", sceneId, id, i);
                return k_TrackErrObjects;
            }
            previousId = id;
        }
        // Runs for every placed object, including those whose library object was already loaded
        // for the one before.
        if (object.Load(id, package) < 0) {
            S_Print("scene %d: placed object %zu (object %d) cannot be set up\n", sceneId, i, id);
            return k_TrackErrObjectLoad;
        }
    }
    return 0;
}

void Scene::CollectAnimatedObjects(int package) {
    // Gathered in a local list first, so that the member array is resized once to the exact count.
    std::vector<SceneObject*> animated;
    for (const auto& o : m_sceneObjects) {
        CAniObj* model = g_pObjLib->GetObjAnim(static_cast<unsigned short>(o->ObjectId()), package);
        if (model != nullptr && IsAnimatedPlacedType(model->GetType())) animated.push_back(o.get());
    }
    // The member array was already emptied by LoadPlacedModels.
    if (animated.empty()) return;
    m_animatedObjects.Resize(static_cast<int32_t>(animated.size()));
    for (size_t k = 0; k < animated.size(); ++k) {
        m_animatedObjects[static_cast<int32_t>(k)] = animated[k];
        animated[k]->SetAnim(0, true, 100);
    }
}

void Scene::SpawnPowerups() {
    if (m_pMission == nullptr) return;
    const bool career = g_pMainGameClass != nullptr && g_pMainGameClass->m_params.career != 0;
    for (int w = 0; w < m_pMission->GetWaypointCount(); ++w) {
        WAYPOINT* waypoint = m_pMission->GetWaypoint(w);
        if (waypoint == nullptr) continue;
        const int type = waypoint->type;
        // Relies on the powerup types being numbered in one run from the first nitro to the second
        // damage type; waypoints outside it spawn nothing.
        if (type < POWERUP_TYPE_NITRO_1 || type > POWERUP_TYPE_DAMAGE_2) continue;
        // The two token types appear only in career mode.
        if ((type == POWERUP_TYPE_TOKEN_A || type == POWERUP_TYPE_TOKEN_B) && !career) continue;
        auto powerup = std::make_unique<CPowerup>();
        Vector3d at = waypoint->position;
        // The number passed is the powerup's own place in m_powerups. If waypoint 1 of three is
        // skipped, waypoints 0 and 2 become powerups 0 and 1.
        powerup->Spawn(type, static_cast<int>(m_powerups.size()), &at);
        m_powerups.push_back(std::move(powerup));
    }
}

void Scene::PlaceMovableBoxes(int package) {
    if (m_pMap == nullptr) return;
    for (int b = 0; b < m_pMap->m_movableCount; ++b) {
        CCollidableBody* body = m_pMap->m_movables[static_cast<size_t>(b)].get();
        // A body that does not refer to a placed object keeps the box it has.
        if (body == nullptr || body->m_objectIndex < 0 ||
            static_cast<size_t>(body->m_objectIndex) >= m_sceneObjects.size())
            continue;
        const StaticSceneObject& o = *m_sceneObjects[static_cast<size_t>(body->m_objectIndex)];
        CAniObj* model = g_pObjLib->GetObjAnim(static_cast<unsigned short>(o.ObjectId()), package);
        // An object without a model gets a box of zero size at its position.
        const float r = model != nullptr ? model->GetBoundingRadius() : 0.0f;
        const Vector3d t = o.GetTranslation();
        // A square of half side r round the object, along its own turned x and y axes.
        const float centre[3] = {t.x, t.y, t.z};
        const float alongX[3] = {1.0f, 0.0f, 0.0f};
        const float alongY[3] = {0.0f, 1.0f, 0.0f};
        float axisA[3] = {};
        float axisB[3] = {};
        // Turning the unit x and y axes by the object's world matrix gives the directions of the
        // box's sides. ToCarAxis then brings them to length 4096, so any scale in the matrix drops
        // out.
        o.m_worldMatrix.RotateVector(axisA, alongX);
        o.m_worldMatrix.RotateVector(axisB, alongY);
        const Vector4s carCentre = ToCarUnits(centre);
        body->SetBox(carCentre, ToCarAxis(axisA), ToCarAxis(axisB), Truncated(r), Truncated(r));
        // The rest position is the same converted centre as the box, so the two agree exactly at
        // the start.
        body->m_restPosition = carCentre;
    }
}

// --- Library 6: the lightmap ------------------------------------------------------------------------------------

int Scene::LoadLightmap(int sceneId) {
    SceneLibrary file;
    if (file.Open(sceneId, LIB_LIGHTMAPS) != 0) return k_TrackFileErrNoLibrary;
    LZMAFile* in = file.File();
    // This one check covers the 12 header bytes and the 1024 palette bytes, 1036 in all, so the
    // reads down to the palette need no test of their own.
    if (file.BytesLeft() < k_LightmapHeaderBytes + k_LightmapPaletteBytes)
        return Refuse(sceneId, "the lightmap's header runs past its library", k_TrackFileErrTruncated);
    in->skip(4);
    const int width = static_cast<uint16_t>(in->readShort());
    const int height = static_cast<uint16_t>(in->readShort());
    const int32_t size = in->readInt();
    // Built aside, so a refusal on size leaves the current lightmap as it was.
    TrackLightmap map;
    map.width = width;
    map.height = height;
    map.palette.resize(k_LightmapPaletteBytes);
    in->read(map.palette.data(), k_LightmapPaletteBytes);
    // The size is tested against the bytes left first, so the subtraction cannot go negative. With
    // 1000 bytes left and a size of 600, the remaining 400 hold at most 100 row starts of four
    // bytes.
    if (width == 0 || height == 0 || size <= 0 || size > file.BytesLeft() || height > (file.BytesLeft() - size) / 4)
        return Refuse(sceneId, "the lightmap's size does not fit its library", k_TrackFileErrTruncated);
    map.data.resize(static_cast<size_t>(size));
    in->read(map.data.data(), static_cast<unsigned>(size));
    map.rowStarts.resize(static_cast<size_t>(height));
    for (int32_t& start : map.rowStarts) start = in->readInt();
    const bool rowsInside = std::all_of(map.rowStarts.begin(), map.rowStarts.end(),
                                        [size](int32_t start) { return start >= 0 && start < size; });
    // The map is kept even when a row start is bad. All rows are then pointed at byte 0, so
    // lookups stay inside the data while the caller still gets the error.
    m_lightmap = std::move(map);
    if (!rowsInside) {
        m_lightmap.rowStarts.assign(m_lightmap.rowStarts.size(), 0);
        return Refuse(sceneId, "a lightmap row starts outside its data", k_TrackFileErrBadIndex);
    }
    return 0;
}

int Scene::GetLightmapColor(int x, int y) const {
    const TrackLightmap& map = m_lightmap;
    // Answers 0 when no lightmap is loaded, which also keeps the upper limits of the clamps below
    // from going negative.
    if (map.rowStarts.empty() || map.data.empty() || map.width <= 0) return 0;
    x = std::clamp(x, 0, map.width - 1);
    y = std::clamp(y, 0, static_cast<int>(map.rowStarts.size()) - 1);
    const size_t size = map.data.size();
    size_t p = static_cast<size_t>(map.rowStarts[static_cast<size_t>(y)]);
    // Walks the row's runs until one covers column x. The low seven bits are the run's length; the
    // top bit means one value repeated, otherwise that many values follow. With bytes 0x83, 7,
    // 0x02, 5, 9, columns 0 to 2 give 7, column 3 gives 5 and column 4 gives 9.
    while (p < size) {
        const uint8_t c = map.data[p];
        const int n = c & k_LightmapRunMask;
        const bool repeat = (c & k_LightmapRepeat) != 0;
        if (x < n) {
            const size_t at = repeat ? p + 1 : p + 1 + static_cast<size_t>(x);
            // A run may be cut off by the end of the data; its lost values read as 0.
            return at < size ? map.data[at] : 0;
        }
        x -= n;
        // Even a run of length 0 moves on by at least one byte, so the loop ends on any data.
        p += repeat ? 2 : 1 + static_cast<size_t>(n);
    }
    return 0;  // the row's runs end before column x
}

int Scene::GetLightmapColorUnderCar(const Vector4s& position) const {
    const Game* game = g_pMainGameClass;
    const int index = Game::GetSceneIndex(m_sceneId);
    if (game == nullptr || index < 0 || static_cast<size_t>(index) >= game->m_tables.mapOffsets.size()) return 0;
    const TMapOffsets& box = game->m_tables.mapOffsets[static_cast<size_t>(index)];
    // A track without an extent has its whole map under every car at the map's middle.
    // Shares of the box, kept within a little past its edges so that a far car or a tiny box converts safely.
    const auto share = [](float offset, float extent) {
        return extent != 0.0f ? std::clamp(offset / extent, -1.0f, 1.0f) : 0.0f;
    };
    // Car units hold x negated, as in ToCarUnits, so the sign is turned back before comparing with
    // the box.
    const float u = share(-static_cast<float>(position.x) - box.centreX, box.extentX);
    const float v = share(static_cast<float>(position.z) - box.centreZ, box.extentZ);
    // The box's middle has share 0 and lands mid-map. With a width of 256, share 0 gives column
    // 128 and 0.25 gives column 192. The edge at 0.5 gives 256, which GetLightmapColor clamps to
    // 255.
    return GetLightmapColor(static_cast<int>(static_cast<float>(m_lightmap.width) * (u + 0.5f)),
                            static_cast<int>(static_cast<float>(m_lightmap.height) * (v + 0.5f)));
}

GXColor Scene::GetLightmapPaletteColor(int index) const {
    const size_t at = static_cast<size_t>(index) * 4;
    // A negative index makes the offset wrap, but it is refused before the offset is used. With
    // the full palette, index 255 is the last accepted; others, or a missing palette, give white.
    if (index < 0 || at + 3 > m_lightmap.palette.size()) return GXColor{255, 255, 255, 255};
    const auto* e = &m_lightmap.palette[at];
    // The fourth stored byte is ignored and the colour is fully opaque.
    return GXColor{e[2], e[1], e[0], 255};  // stored blue, green, red
}

// --- Library 10: particle emitter placements --------------------------------------------------------------------

int Scene::LoadParticleEmitters(int sceneId) {
    SceneLibrary file;
    if (file.Open(sceneId, LIB_EMITTERS) != 0) return k_TrackFileErrNoLibrary;
    LZMAFile* in = file.File();
    // A library too short for a count holds no emitters, which is a success and not an error.
    const int count = file.BytesLeft() >= 2 ? in->readShort() : 0;
    if (count < 0 || count > file.BytesLeft() / k_EmitterRecordBytes)
        return Refuse(sceneId, "the emitter placements run past their library", k_TrackFileErrTruncated);
    for (int i = 0; i < count; ++i) {
        TrackEmitter e;
        e.particleSystem = in->readInt();
        e.position.x = in->readFloat();
        e.position.y = in->readFloat();
        e.position.z = in->readFloat();
        // Added behind the emitters that came from the objects' attribute texts. Loading twice
        // without reading the objects again would list these placements twice.
        m_trackEmitters.push_back(e);
        if (m_pParticleManager != nullptr) m_pParticleManager->AddEmitter(e.particleSystem, e.position);
    }
    return 0;
}

void Scene::AddTrackEmitters() {
    if (m_pParticleManager == nullptr) return;
    // The loaders already hand placements to a manager that exists at the time, and nothing here
    // checks for that. This is for a manager that has not received them.
    for (const TrackEmitter& e : m_trackEmitters) m_pParticleManager->AddEmitter(e.particleSystem, e.position);
}

// --- Library 11: the visibility lists ---------------------------------------------------------------------------

int Scene::LoadVisibility(int sceneId) {
    SceneLibrary file;
    if (file.Open(sceneId, LIB_VISIBILITY) != 0) return k_TrackFileErrNoLibrary;
    LZMAFile* in = file.File();
    // Emptied before the checks, so a refused library leaves no lists rather than those of another
    // track.
    m_visibility.sectionCount = 0;
    m_visibility.lists.clear();
    const int sections = file.BytesLeft() >= 2 ? static_cast<uint16_t>(in->readShort()) : 0;
    // Even an empty list takes two bytes for its count, which bounds the number of sections before
    // the vector is allocated.
    if (sections > file.BytesLeft() / 2)
        return Refuse(sceneId, "the visibility lists run past their library", k_TrackFileErrTruncated);
    std::vector<std::vector<int32_t>> lists(static_cast<size_t>(sections));
    // The placed objects must be loaded before this runs; with none, any index in a list is
    // refused.
    const int objects = static_cast<int>(m_sceneObjects.size());
    for (auto& list : lists) {
        // Too few bytes for a count gives -1, so that case shares the refusal of a negative count.
        const int n = file.BytesLeft() >= 2 ? in->readShort() : -1;
        if (n < 0 || n > file.BytesLeft() / 2)
            return Refuse(sceneId, "a visibility list runs past its library", k_TrackFileErrTruncated);
        list.resize(static_cast<size_t>(n));
        for (int32_t& index : list) {
            index = in->readShort();
            if (index < 0 || index >= objects)
                return Refuse(sceneId, "a visibility list names an object the track does not hold",
                              k_TrackFileErrBadIndex);
        }
    }
    // The count and the lists are set together, and only after every index has passed, so they
    // agree with each other.
    m_visibility.sectionCount = sections;
    m_visibility.lists = std::move(lists);
    return 0;
}
