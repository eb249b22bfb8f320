// The factories: the type code at the head of a record picks the object kind, and the kind of a loaded object
// picks its player. Particle systems are built by the effects, through the hook the game fills in.
#include <new>

#include "Lib3D/objects/AnimatedObject.h"
#include "Lib3D/objects/AnimatedPlayer.h"
#include "Lib3D/objects/DisplayListObject.h"
#include "Lib3D/objects/ObjectsLibrary.h"
#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "io/LZMAFile.h"

namespace {

// Turns the type code of a record into an object, and the type of a loaded object into its player.
// LoadObj reads the code, lets MakeObject create the matching class and has that object read its
// own body; LoadAni later asks the object for its type and wraps it in a player. Both go by the
// same two kind tests, so a new code has to be added there to get both an object and a player.
// Either one returns null instead of a half-built result.
constexpr int k_TypeBytes = 2;

bool IsAnimatedKind(int code) {
    return code == ANIOBJ_TYPE_ANIM_94 || code == ANIOBJ_TYPE_ANIM_96 || code == ANIOBJ_TYPE_ANIM_MTL ||
           code == ANIOBJ_TYPE_ANIM_NAMED;
}

bool IsDisplayListKind(int code) { return code == ANIOBJ_TYPE_DLIST_PLAIN || code == ANIOBJ_TYPE_DLIST_BATCHED; }

std::unique_ptr<CAniObj> MakeObject(int code) {
    if (IsAnimatedKind(code)) {
        return std::unique_ptr<CAniObj>(new (std::nothrow) AniObj_v4(code));
    }
    if (IsDisplayListKind(code)) {
        return std::unique_ptr<CAniObj>(new (std::nothrow) CAniObjDLists(code));
    }
    if (code == ANIOBJ_TYPE_PARTICLES && g_objectsHooks.makeParticleSystem != nullptr) {
        // The hook hands over ownership of a plain pointer; a null from it counts as nothing
        // built.
        return std::unique_ptr<CAniObj>(g_objectsHooks.makeParticleSystem());
    }
    return nullptr;  // 99, 100 and the particle systems without effects build nothing
}

}  // namespace

std::unique_ptr<CAniObj> CAniObj::LoadObj(LZMAFile* file, unsigned short*, unsigned short, short*, short, short*, short,
                                          bool, int bodyLength, unsigned short package) {
    if (file == nullptr) {
        return nullptr;
    }
    uint8_t type[k_TypeBytes] = {};
    // The bytes are read one at a time because an empty record is known by its first byte alone,
    // and the second is then left unread.
    if (file->read(type, 1) != 1 || type[0] == k_EmptyRecordMark || file->read(type + 1, 1) != 1) {
        return nullptr;
    }
    // The code is little-endian: the bytes 0x62 0x00 give 98, an animated object with materials.
    const int code = le::LoadU16(type);
    if (code < ANIOBJ_TYPE_DLIST_PLAIN || code > ANIOBJ_TYPE_ANIM_NAMED) {
        S_Print("Object: unknown type code %d", code);
        return nullptr;
    }
    std::unique_ptr<CAniObj> object = MakeObject(code);
    if (!object) {
        // Reserved codes pass the range check above and end here without a message, unlike unknown
        // ones.
        return nullptr;
    }
    const int result = object->Load(file, nullptr, 0, nullptr, 0, nullptr, 0, false, bodyLength - k_TypeBytes, package);
    // Only a negative result is a failure. Returning null then destroys the partly loaded object.
    if (result < 0) {
        if (IsAnimatedKind(code)) {
            debug_out("Failed to load aniobj!\n");
        }
        S_Print("Object of type %d refused (code %d)", code, result);
        return nullptr;
    }
    return object;
}

std::unique_ptr<CAniMgr> CAniMgr::LoadAni(CAniObj* object) {
    if (object == nullptr) {
        return nullptr;
    }
    const int code = object->GetType();
    std::unique_ptr<CAniMgr> player;
    if (IsAnimatedKind(code)) {
        // The cast is unchecked and rests on GetType, so a class may answer with an animated code
        // only if it is an AniObj_v4. The same holds for the display-list codes and CAniObjDLists.
        player.reset(new (std::nothrow) AniMgr_v4(static_cast<AniObj_v4*>(object)));
    } else if (IsDisplayListKind(code)) {
        player.reset(new (std::nothrow) CAniMgrDLists(static_cast<CAniObjDLists*>(object)));
    }
    if (!player || player->Init() < 0) {
        return nullptr;
    }
    return player;
}
