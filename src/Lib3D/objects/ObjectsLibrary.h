// The object library (g_pObjLib): one ObjectPack a registered package, read from the package's library 2. It finds
// objects by their 16-bit id, builds an object from its record the first time it is asked for, and frees the built
// objects when a race or the menus are loaded again. An object is addressed by the pair (object id, package id).
//
// CAniObj is a built object (the data shared by every use); CAniMgr is one use of it (a placed prop, a car's
// driver, a menu model), made by CAniMgr::LoadAni. The type code at the head of a record picks the classes.
//
// Sections follow the source files: ObjectsLibrary.cpp (packs, lookup, loading, cleaning), ObjectsLibrary_Kinds.cpp
// (the factories of the object kinds and their players).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CMatrix;
class LZMAFile;
class Texture;
class Vector3d;

// --- What the objects need from the game ----------------------------------------------------------------------

class CAniObj;

// The game fills these in at start-up: the objects room cannot reach the game or the effects, so it asks through
// them. Each is read where it is needed; a hook left null reads as 0 (a counter left null is not counted).
constexpr int k_StatShaders = 30;  // shader ids counted
struct ObjectsHooks {
    int32_t (*gameTimeMs)() = nullptr;         // the game clock (+40 a logic step, less in slow motion)
    int32_t (*slowMotionDivisor)() = nullptr;  // 0 at normal speed
    // A new, empty particle system (type 95) for the factory to load; null builds none.
    CAniObj* (*makeParticleSystem)() = nullptr;
    // Drawing statistics the game keeps (written, never shown).
    int32_t* bufferGLSize = nullptr;  // vertex bytes (plus the vertex count) of the built display-list objects
    int32_t* bufferGLVertsNb = nullptr;
    int32_t* bufferGLIndexSize = nullptr;  // index bytes
    int32_t* usedShaders = nullptr;        // k_StatShaders counters: groups drawn a shader id
};
extern ObjectsHooks g_objectsHooks;
int32_t ObjectsGameTimeMs();
int32_t ObjectsSlowMotionDivisor();
void ObjectsCount(int32_t* counter, int32_t n);  // adds n when the game gave the counter

// --- Object type codes (eANIOBJ_TYPE) ----------------------------------------------------------------------------

enum eANIOBJ_TYPE : int32_t {
    ANIOBJ_TYPE_NONE = -1,
    ANIOBJ_TYPE_DLIST_PLAIN = 93,  // display-list object without a vertex descriptor
    ANIOBJ_TYPE_ANIM_94 = 94,      // animated object without materials
    ANIOBJ_TYPE_PARTICLES = 95,
    ANIOBJ_TYPE_ANIM_96 = 96,        // animated object without materials
    ANIOBJ_TYPE_DLIST_BATCHED = 97,  // display-list object merged into the static world batch
    ANIOBJ_TYPE_ANIM_MTL = 98,       // animated object with materials
    ANIOBJ_TYPE_RESERVED_99 = 99,    // accepted codes that build nothing
    ANIOBJ_TYPE_RESERVED_100 = 100,
    ANIOBJ_TYPE_ANIM_NAMED = 101,  // animated object with materials and names
};
constexpr uint8_t k_EmptyRecordMark = 0x58;  // 'X' as the first type byte

// --- Results of the library --------------------------------------------------------------------------------------

constexpr int k_ObjLibBadIndex = -1;        // an entry index outside the pack
constexpr int k_ObjLibLoadFailed = -3;      // nothing built (or, at registration, library 2 not open)
constexpr int k_ObjLibBadTable = -4;        // registration: a table whose rows do not fit the library
constexpr int k_ObjLibNotInPack = -100;     // an id the pack does not hold
constexpr uint16_t k_ObjEndRowId = 0xFFFF;  // the id the generator writes on the end row; never matched

// --- The object and its player -----------------------------------------------------------------------------------

// A built object. Every kind keeps these five fields and answers these operations.
class CAniObj {
public:
    CAniObj() = default;
    virtual ~CAniObj() = default;
    CAniObj(const CAniObj&) = delete;
    CAniObj& operator=(const CAniObj&) = delete;

    // Reads the record body from the file's position. The arguments between the file and the body length are
    // always empty (null, 0, false) and are not read; the last is the package id. 0 or the kind's negative code.
    virtual int Load(LZMAFile* file, unsigned short* unusedIds, unsigned short unusedIdCount, short* unusedA,
                     short unusedACount, short* unusedB, short unusedBCount, bool unusedFlag, int bodyLength,
                     unsigned short package) = 0;
    virtual int LoadMinimal(LZMAFile*) { return 0; }
    virtual int GetFrmCount(int animation) = 0;
    virtual const float* GetBoundingCenter() = 0;  // three floats, object space
    virtual float GetBoundingRadius() = 0;
    virtual int GetType() { return ANIOBJ_TYPE_NONE; }
    virtual int GetMeshGroupCount(int mesh) = 0;
    virtual int GetMeshGroupShader(int mesh, int group) = 0;
    virtual int GetMeshGroupVerts(int mesh, int group) = 0;
    virtual int GetMeshGroupFaces(int mesh, int group) = 0;
    // The box the road map builds a placed object's collision body from, in object space: the lower corner,
    // the upper corner (three floats each) and a rotation quaternion (x, y, z, w). Here the cube around the
    // bounding sphere, unrotated; display-list objects give the box their record carries.
    virtual void GetCollisionBox(float* lower, float* upper, float* quat) {
        const float* c = GetBoundingCenter();
        const float r = GetBoundingRadius();
        for (int i = 0; i < 3; ++i) {
            const float centre = c != nullptr ? c[i] : 0.0f;
            lower[i] = centre - r;
            upper[i] = centre + r;
        }
        quat[0] = quat[1] = quat[2] = 0.0f;
        quat[3] = 1.0f;
    }

    // Builds the object of the record at the file's position: the type code, then the kind's Load with the body
    // length less the two type bytes. Null for an empty record, a code that builds nothing, or a failed load.
    static std::unique_ptr<CAniObj> LoadObj(LZMAFile* file, unsigned short* unusedIds, unsigned short unusedIdCount,
                                            short* unusedA, short unusedACount, short* unusedB, short unusedBCount,
                                            bool unusedFlag, int bodyLength, unsigned short package);

    int32_t m_nMeshCount = 0;  // 1 for display-list objects
    int32_t m_nAnimCount = 0;  // 1 for display-list objects
    int32_t m_nFlags = 0;      // display-list objects keep their vertex-content bits here
    int32_t m_nVtxFmt = 1;     // the id RegisterVtxFmt gave the object's attribute format list
    int32_t m_nPackage = 0;    // the package its texture ids are looked up in
};

// One use of an object: its animation clock, texture bindings and computed pivots. The base does nothing where a
// kind has nothing to do.
class CAniMgr {
public:
    CAniMgr() = default;
    virtual ~CAniMgr() = default;
    CAniMgr(const CAniMgr&) = delete;
    CAniMgr& operator=(const CAniMgr&) = delete;

    virtual int Init() = 0;  // the per-instance tables; negative on failure
    virtual void ClearComputedPivots() {}
    virtual void ComputeBasePivot() {}
    virtual void ComputeMeshPivots(int) {}
    virtual bool IsVisible(CMatrix* placement) = 0;
    virtual int RayIntersect(int, Vector3d*, Vector3d*, Vector3d*, float*, Texture**, float*, float*) = 0;
    virtual void SendBuffersToGPU(bool, int, int) {}
    virtual void ClearBuffersFromGPU() {}
    virtual void RenderMesh(int mesh, unsigned int flags) = 0;
    virtual void RenderMeshRange(int first, int end, bool computePivots) = 0;
    virtual void RenderMeshGroups(int mesh, unsigned char* groupMask) = 0;
    virtual int GetMeshGroupTextureId(int mesh, int group) = 0;
    virtual void ReplaceColorTexture(int oldTextureId, int newTextureId, bool updateFlags) = 0;
    virtual void SetTextures() = 0;
    virtual void SetTexMap(int stage, Texture** holder) = 0;
    virtual bool HasAlpha() = 0;
    virtual CAniObj* GetAniObj() = 0;
    virtual void SetAnim(int, bool, int) {}
    virtual void QueueAnim(int, bool) {}
    virtual void ClearAniQueue() {}
    virtual int GetLastAnimInQueue() { return -1; }
    virtual void UpdateAnim() {}
    virtual void EvalMtls() {}
    virtual void EvalMorphs() {}
    virtual int GetCrtAnim() { return 0; }
    virtual float GetCrtFrame() { return 0.0f; }
    virtual void SetFrame(float) {}
    virtual const float* GetBoundingCenter() { return nullptr; }
    virtual float GetBoundingRadius() { return 0.0f; }
    virtual int ComputeBoundingBox(float* min, float* max) {
        (void)min;
        (void)max;
        return 0;
    }

    // The player of a loaded object: AniMgr_v4 for the animated kinds, CAniMgrDLists for the display-list kinds,
    // null for anything else (particle systems included) or when its Init fails. The caller owns it; the object
    // must outlive it.
    static std::unique_ptr<CAniMgr> LoadAni(CAniObj* object);

    int32_t m_nSpeed = 100;  // playback speed in percent
};

// --- The library -------------------------------------------------------------------------------------------------

// One object of a pack.
struct CObjectInfo {
    std::unique_ptr<CAniObj> object;  // null while not loaded
    int32_t recordOffset = 0;         // from the start of library 2
    uint16_t id = 0;
    uint8_t flags = 0;  // bit 0: placed by the scene; nothing reads it back
};

// The objects of one package, in ascending order of id, and the end of the last record.
struct ObjectPack {
    std::vector<CObjectInfo> entries;
    int32_t endOffset = 0;
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
};

class ObjectsLibrary {
public:
    ObjectsLibrary() = default;
    ~ObjectsLibrary() { FreeAllData(); }
    ObjectsLibrary(const ObjectsLibrary&) = delete;
    ObjectsLibrary& operator=(const ObjectsLibrary&) = delete;

    // Reads the pack table of the package's library 2 and appends its pack (the list index is the package id).
    // 0, also when the pack exists already; k_ObjLibLoadFailed when library 2 cannot be opened; k_ObjLibBadTable
    // when a row's offset falls outside the library, the offsets descend or the ids do not ascend. Both are
    // reported as a fault of the package's library 2 (one line on standard error, and the start-up stops). A failed
    // table still appends an empty pack, so later package ids keep their index.
    int Package_Register(int package);
    // Reads a pack table from a reader at the table's start; libraryBytes bounds the offsets. For the loader and
    // its tests.
    struct PackTableFault {
        const char* what = "";
        int32_t row = -1;
    };
    static int ReadPackTable(LZMAFile& file, int32_t libraryBytes, ObjectPack& pack, PackTableFault* fault = nullptr);
    void Package_UnRegister(int package);  // the last pack only
    void FreeAllData();                    // the packs, last first

    int GetObjIndex(int id, int package) const;  // binary search by unsigned id; −1 when absent
    CAniObj* GetObjAnim(unsigned short id, int package) const;
    CAniObj* GetObjAnimIndex(int index, int package) const;
    int LoadObject(unsigned short id, int package);  // 0, k_ObjLibNotInPack, or as LoadObjectIndex
    int LoadObjectIndex(int index, int package);     // 0, k_ObjLibBadIndex or k_ObjLibLoadFailed
    void SetObjFlags(unsigned short id, unsigned char bits, int package);
    int GetObjFlags(unsigned short id, unsigned char mask, int package) const;
    void CleanAni(unsigned short id, int package);
    void CleanAniIndex(int index, int package);
    void Clean();  // every loaded object of every pack; the tables stay

    int GetPackCount() const { return static_cast<int>(m_packs.size()); }
    const ObjectPack* GetPack(int package) const;
    // The body length of entry index: the next record's offset (the end offset for the last) less the entry's,
    // less the two type bytes.
    static int32_t BodyLength(const ObjectPack& pack, int index);

private:
    ObjectPack* Pack(int package);

    std::vector<std::unique_ptr<ObjectPack>> m_packs;
};

extern ObjectsLibrary* g_pObjLib;
