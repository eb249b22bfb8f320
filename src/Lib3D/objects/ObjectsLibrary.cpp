// The object packs: registration from library 2, lookup by halves, loading on demand and cleaning.
#include "Lib3D/objects/ObjectsLibrary.h"

#include <algorithm>
#include <new>

#include "core/Debug.h"
#include "core/Singleton.h"
#include "ids/PackageLibs.h"
#include "io/DataFault.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"

// Keeps one pack of objects per package id and builds an object from its record when it is first
// asked for. Registration reads the table at the head of the package's library 2 into entries of
// id and record offset. A lookup turns an id into an entry index, and loading seeks to that
// entry's record and hands the reader to CAniObj::LoadObj. The entry owns the built object, so
// cleaning frees it while the id and offset stay for a later load. A package has to be registered
// before its objects can be found.
ObjectsLibrary* g_pObjLib = nullptr;
ObjectsHooks g_objectsHooks;

int32_t ObjectsGameTimeMs() { return g_objectsHooks.gameTimeMs != nullptr ? g_objectsHooks.gameTimeMs() : 0; }
int32_t ObjectsSlowMotionDivisor() {
    return g_objectsHooks.slowMotionDivisor != nullptr ? g_objectsHooks.slowMotionDivisor() : 0;
}
void ObjectsCount(int32_t* counter, int32_t n) {
    if (counter != nullptr) {
        *counter += n;
    }
}

namespace {

constexpr int32_t k_TableCountBytes = 2;
// A row is a 4-byte record offset followed by a 2-byte id.
constexpr int32_t k_TableRowBytes = 6;
constexpr int k_TypeBytes = 2;

CGamePackage* PackageOf(int package) { return CSingleton<GamePackageMgr>::GetInstance()->GetPackage(package); }

}  // namespace

// --- Packs -------------------------------------------------------------------------------------------------------

int ObjectsLibrary::ReadPackTable(LZMAFile& file, int32_t libraryBytes, ObjectPack& pack, PackTableFault* fault) {
    PackTableFault none;
    // Faults go to the local when the caller passes none, so the checks below can write them
    // without a null test.
    PackTableFault& f = fault != nullptr ? *fault : none;
    pack.entries.clear();
    pack.endOffset = 0;
    if (libraryBytes < k_TableCountBytes) {
        return 0;  // an empty library: no objects
    }
    const int32_t n = file.readShort();
    if (n < 1) {
        return 0;  // no rows at all: an empty pack
    }
    const int32_t dataStart = k_TableCountBytes + k_TableRowBytes * n;
    if (dataStart > libraryBytes) {
        f = {"rows that do not fit the library", n};
        return k_ObjLibBadTable;
    }
    // The last of the n rows only marks where the last record ends, so n rows describe n - 1
    // objects, and a single row gives an empty pack.
    std::vector<CObjectInfo> entries(static_cast<size_t>(n - 1));
    int32_t previousOffset = dataStart;
    for (int32_t k = 0; k < n; ++k) {
        // Row offsets count from the end of the table. Three rows take 2 + 6 * 3 = 20 bytes, so
        // the offsets 0, 100 and 250 become records at 20 and 120 and an end at 270. The 64-bit
        // sum keeps a huge offset from overflowing before the range check.
        const int64_t offset = static_cast<int64_t>(file.readInt()) + dataStart;
        const auto id = static_cast<uint16_t>(file.readShort());
        if (offset < previousOffset || offset > libraryBytes) {
            f = {"a row outside the library or before the row above it", k};
            return k_ObjLibBadTable;
        }
        previousOffset = static_cast<int32_t>(offset);
        if (k == n - 1) {
            pack.endOffset = previousOffset;
            // Leaving here means the id of the end row is neither compared nor stored.
            break;
        }
        // The lookup searches by halves, so ids must ascend.
        if (k > 0 && id <= entries[static_cast<size_t>(k - 1)].id) {
            f = {"an id that does not ascend", k};
            return k_ObjLibBadTable;
        }
        entries[static_cast<size_t>(k)].recordOffset = previousOffset;
        entries[static_cast<size_t>(k)].id = id;
    }
    // The entries reach the pack only after every row has passed, so a bad table never leaves half
    // a list behind.
    pack.entries = std::move(entries);
    return 0;
}

int ObjectsLibrary::Package_Register(int package) {
    // Any id below the count is taken as registered, including one whose pack is empty because its
    // table failed or because it was filled in as a gap below.
    if (package < GetPackCount()) {
        return 0;
    }
    std::unique_ptr<ObjectPack> pack(new (std::nothrow) ObjectPack());
    if (!pack) {
        return k_ObjLibLoadFailed;
    }
    CGamePackage* source = PackageOf(package);
    LZMAFile* file = source != nullptr ? source->GetLZMAFile(LIB_OBJECTS) : nullptr;
    int result = 0;
    if (file == nullptr) {
        datafault::ReportPackageLibrary(package, LIB_OBJECTS, "the object library cannot be opened");
        result = k_ObjLibLoadFailed;
    } else {
        const int32_t bytes = source->GetMainTable()->GetLibSize(LIB_OBJECTS);
        // Rows are bounded by the bytes the library really has, whatever size its table declares.
        const int32_t available = std::max(0, file->fileSize() - source->GetLibOffset(LIB_OBJECTS));
        PackTableFault fault;
        // A negative declared size is ignored and the bytes really present bound the table alone;
        // otherwise the smaller of the two does.
        result = ReadPackTable(*file, bytes >= 0 ? std::min(bytes, available) : available, *pack, &fault);
        if (result != 0) {
            datafault::ReportPackageLibrary(package, LIB_OBJECTS, "object table with %s (row %d)", fault.what,
                                            fault.row);
        }
        source->CloseLZMA(LIB_OBJECTS);
        if (result != 0) {
            pack->entries.clear();
        }
    }
    // The list index is the package id, so a failed pack stays as an empty one.
    while (GetPackCount() < package) {
        // Empty packs fill the ids that were passed over: with packs 0 and 1 present, registering
        // package 4 first adds empty packs 2 and 3.
        m_packs.push_back(std::make_unique<ObjectPack>());
    }
    debug_out("ObjLib - Pack registered - objects num:  %d\n", pack->Count());
    m_packs.push_back(std::move(pack));
    return result;
}

void ObjectsLibrary::Package_UnRegister(int package) {
    // Removing a pack from the middle would shift the later ones away from their package ids, so a
    // request for any but the last does nothing.
    if (package >= 0 && package == GetPackCount() - 1) {
        m_packs.pop_back();
    }
}

void ObjectsLibrary::FreeAllData() {
    while (!m_packs.empty()) {
        Package_UnRegister(GetPackCount() - 1);
    }
}

ObjectPack* ObjectsLibrary::Pack(int package) {
    if (package < 0 || package >= GetPackCount()) {
        return nullptr;
    }
    return m_packs[static_cast<size_t>(package)].get();
}

const ObjectPack* ObjectsLibrary::GetPack(int package) const {
    if (package < 0 || package >= GetPackCount()) {
        return nullptr;
    }
    return m_packs[static_cast<size_t>(package)].get();
}

int32_t ObjectsLibrary::BodyLength(const ObjectPack& pack, int index) {
    // A record runs up to the start of the next one. With records at 20 and 120, entry 0 has a
    // body of 120 - 20 - 2 = 98 bytes. The index must be a valid one; it is not checked here.
    const int32_t end =
        index + 1 < pack.Count() ? pack.entries[static_cast<size_t>(index) + 1].recordOffset : pack.endOffset;
    return end - pack.entries[static_cast<size_t>(index)].recordOffset - k_TypeBytes;
}

// --- Lookup ------------------------------------------------------------------------------------------------------

int ObjectsLibrary::GetObjIndex(int id, int package) const {
    const ObjectPack* pack = GetPack(package);
    if (pack == nullptr) {
        return -1;
    }
    // Only the low 16 bits of the id count, so 65541 finds object 5. The comparison is unsigned,
    // matching the order the table was checked for.
    const auto wanted = static_cast<uint16_t>(id);
    int low = 0;
    int high = pack->Count() - 1;
    while (low <= high) {
        const int probe = (low + high) >> 1;
        const uint16_t have = pack->entries[static_cast<size_t>(probe)].id;
        if (have < wanted) {
            low = probe + 1;
        } else if (have > wanted) {
            high = probe - 1;
        } else {
            return probe;
        }
    }
    return -1;
}

CAniObj* ObjectsLibrary::GetObjAnimIndex(int index, int package) const {
    const ObjectPack* pack = GetPack(package);
    if (pack == nullptr || index < 0 || index >= pack->Count()) {
        return nullptr;
    }
    return pack->entries[static_cast<size_t>(index)].object.get();
}

CAniObj* ObjectsLibrary::GetObjAnim(unsigned short id, int package) const {
    // An absent id arrives as index -1, which GetObjAnimIndex answers with null. Null also stands
    // for an object that is in the pack but not loaded; nothing is loaded here.
    return GetObjAnimIndex(GetObjIndex(id, package), package);
}

// --- Loading -----------------------------------------------------------------------------------------------------

int ObjectsLibrary::LoadObject(unsigned short id, int package) {
    const int index = GetObjIndex(id, package);
    if (index < 0) {
        return k_ObjLibNotInPack;
    }
    return LoadObjectIndex(index, package);
}

int ObjectsLibrary::LoadObjectIndex(int index, int package) {
    ObjectPack* pack = Pack(package);
    if (pack == nullptr || index < 0 || index >= pack->Count()) {
        return k_ObjLibBadIndex;
    }
    CObjectInfo& entry = pack->entries[static_cast<size_t>(index)];
    // A built object is kept as it is, so repeated loads cost nothing and pointers handed out
    // earlier stay valid.
    if (entry.object) {
        return 0;
    }
    CGamePackage* source = PackageOf(package);
    LZMAFile* file = source != nullptr ? source->GetLZMAFile(LIB_OBJECTS) : nullptr;
    if (file == nullptr) {
        return k_ObjLibLoadFailed;
    }
    source->SetActiveLib(LIB_OBJECTS);
    // Record offsets count from the start of library 2, so the place of the library in the package
    // goes along as the base.
    file->fseek(static_cast<unsigned>(entry.recordOffset), static_cast<unsigned>(source->GetLibOffset(LIB_OBJECTS)));
    // BodyLength has already taken off the two type bytes and LoadObj takes them off again, so
    // they are added back: a body of 98 is passed as 100 and reaches Load as 98.
    entry.object = CAniObj::LoadObj(file, nullptr, 0, nullptr, 0, nullptr, 0, false, BodyLength(*pack, index) + 2,
                                    static_cast<unsigned short>(package));
    source->CloseLZMA(LIB_OBJECTS);
    // The entry stays null after a failure, so the next request tries the record again.
    if (!entry.object) {
        S_Print("Object %u of package %d could not be built", entry.id, package);
        return k_ObjLibLoadFailed;
    }
    return 0;
}

// --- Flags and cleaning ------------------------------------------------------------------------------------------

void ObjectsLibrary::SetObjFlags(unsigned short id, unsigned char bits, int package) {
    ObjectPack* pack = Pack(package);
    const int index = GetObjIndex(id, package);
    if (pack != nullptr && index >= 0) {
        // Bits are only added here; Clean is what sets them back to 0.
        pack->entries[static_cast<size_t>(index)].flags |= bits;
    }
}

int ObjectsLibrary::GetObjFlags(unsigned short id, unsigned char mask, int package) const {
    const ObjectPack* pack = GetPack(package);
    const int index = GetObjIndex(id, package);
    if (pack == nullptr || index < 0) {
        return 0;
    }
    return pack->entries[static_cast<size_t>(index)].flags & mask;
}

void ObjectsLibrary::CleanAniIndex(int index, int package) {
    ObjectPack* pack = Pack(package);
    if (pack != nullptr && index >= 0 && index < pack->Count()) {
        // Frees the object but keeps its flags, unlike Clean. Pointers to the object, and players
        // made from it, must be gone by now.
        pack->entries[static_cast<size_t>(index)].object.reset();
    }
}

void ObjectsLibrary::CleanAni(unsigned short id, int package) { CleanAniIndex(GetObjIndex(id, package), package); }

void ObjectsLibrary::Clean() {
    for (auto& pack : m_packs) {
        for (auto e = pack->entries.rbegin(); e != pack->entries.rend(); ++e) {
            e->object.reset();
            e->flags = 0;
        }
    }
}
