// One scene's data in a per-scene library of its package (libraries 1, 6, 7, 10, 11): int16 N, then N entries
// of {int32 offset, 2 bytes}, then the scenes' data; scene k's starts 2 + 6N + offset(k) from the library start.
// Opening checks the scene's entry index against N and its offset against the library's size, so a reader is
// positioned only inside the library it asked for.
#pragma once

class CGamePackage;
class LZMAFile;

class SceneLibrary {
public:
    SceneLibrary() = default;
    ~SceneLibrary();  // closes the library when it is open
    SceneLibrary(const SceneLibrary&) = delete;
    SceneLibrary& operator=(const SceneLibrary&) = delete;

    // Opens library `library` of the scene's package and seeks to the scene's data. 0; −1, with one line on
    // standard error, when the scene has no record, the package or library cannot be opened, or the directory
    // does not hold the scene's entry.
    int Open(int sceneId, int library);
    void Close();

    LZMAFile* File() const { return m_pFile; }
    // Bytes from the scene's data to the end of the library (the most a reader may take), 0 when not open.
    int BytesLeft() const;

private:
    CGamePackage* m_pPackage = nullptr;
    LZMAFile* m_pFile = nullptr;  // the package's entry reader, borrowed
    int m_library = -1;
    int m_libraryEnd = 0;  // reader position just past the library
};
