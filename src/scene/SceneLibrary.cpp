/*
 * Places a package's reader at the start of one scene's data and tells how many bytes a caller may
 * still take from there. Open first releases what an earlier call held, then finds the package
 * through the game's scene table. Once the reader is stored the object counts as open, so a
 * directory check that fails afterwards has to close it again. The reader's position is shared
 * with the caller, so BytesLeft shrinks as data is read.
 */
#include "scene/SceneLibrary.h"

#include "app/Game.h"
#include "core/Debug.h"
#include "core/Singleton.h"
#include "io/GamePackage.h"
#include "io/GamePackageMgr.h"
#include "io/LZMAFile.h"

namespace {

constexpr int k_DirectoryEntrySize = 6;

int Refuse(int sceneId, int library, const char* what) {
    S_Print("scene %d, library %d: %s", sceneId, library, what);
    return -1;
}

}  // namespace

SceneLibrary::~SceneLibrary() { Close(); }

void SceneLibrary::Close() {
    // m_library still names the open library here, so the release has to come before the fields
    // are reset. A second Close finds null pointers and releases nothing.
    if (m_pPackage != nullptr && m_pFile != nullptr) m_pPackage->CloseLZMA(m_library);
    m_pPackage = nullptr;
    m_pFile = nullptr;
    m_library = -1;
    m_libraryEnd = 0;
}

int SceneLibrary::BytesLeft() const {
    if (m_pFile == nullptr) return 0;
    const int left = m_libraryEnd - m_pFile->ftell();
    return left > 0 ? left : 0;
}

int SceneLibrary::Open(int sceneId, int library) {
    Close();
    const Game* game = g_pMainGameClass;
    const int sceneIndex = Game::GetSceneIndex(sceneId);
    if (game == nullptr || sceneIndex < 0 || static_cast<size_t>(sceneIndex) >= game->m_tables.scenes.size())
        return Refuse(sceneId, library, "no scene record");
    const SceneInfo& scene = game->m_tables.scenes[static_cast<size_t>(sceneIndex)];
    CGamePackage* package = CSingleton<GamePackageMgr>::GetInstance()->GetPackage(scene.packageId);
    if (package == nullptr || package->GetMainTable() == nullptr) return Refuse(sceneId, library, "no package");
    LZMAFile* file = package->GetLZMAFile(library);
    if (file == nullptr) return Refuse(sceneId, library, "the library cannot be opened");
    m_pPackage = package;
    m_pFile = file;
    m_library = library;

    const int start = file->ftell();
    int size = package->GetMainTable()->GetLibSize(library);
    if (size < 0) size = file->fileSize() - start;  // the last library runs to the end of the file
    m_libraryEnd = start + size;
    const int entry = scene.variantIndex;
    const int count = size >= 2 ? file->readShort() : 0;
    // With three entries the data starts at 2 + 6 × 3 = 20, so in a library of 100 bytes the
    // accepted offsets run from 0 to 79.
    const int dataStart = 2 + k_DirectoryEntrySize * count;
    if (entry < 0 || entry >= count || dataStart > size) {
        Close();
        return Refuse(sceneId, library, "the directory holds no entry for the scene");
    }
    file->skip(k_DirectoryEntrySize * entry);
    const int offset = file->readInt();
    if (offset < 0 || offset >= size - dataStart) {
        Close();
        return Refuse(sceneId, library, "the scene's offset lies outside the library");
    }
    file->fseek(static_cast<unsigned>(start + dataStart + offset), 0);
    return 0;
}
