// A ".bar" data package: CPackage is one offset table (the main table of sixteen libraries, or a table nested in
// a library), CGamePackage a registered package with its main table and the two nested tables of library 9
// (textures, wide) and library 15 (strings, narrow). All tables of a package read through one IFileReadI, owned
// by the main table; asking for a library moves it, so two libraries are never read interleaved.
//
// Table layout (little-endian): int16 N, then N entries of int32 offset (wide: int32 offset + an unused int16);
// entry k starts at table start + 2 + N × entry size + (offset[k] − offset[0]).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ids/PackageLibs.h"

class IFileReadI;
class LZMAFile;

constexpr int k_NarrowTableEntry = 4;
constexpr int k_WideTableEntry = 6;

// Bind results besides 0.
constexpr int k_PackageOpenFailed = -1;  // also the allocation failure of the offsets
constexpr int k_PackageBadTable = -2;    // count or offsets do not fit the file

class CPackage {
public:
    CPackage() = default;
    ~CPackage();
    CPackage(const CPackage&) = delete;
    CPackage& operator=(const CPackage&) = delete;

    // Opens the file and binds a narrow table at its start; this table then owns the file.
    int Bind(const char* name);
    // Binds the table at the reader's current position (FTell). Checks that the count is not negative, the
    // offsets do not decrease and every entry starts inside the file: else k_PackageBadTable.
    int Bind(IFileReadI* file, bool wide);

    int GetLibOffset(int n) const;  // reader position of entry n; −1 for an entry outside the table
    int FSeekLibData(int n);        // seeks the shared reader there (base 0); that position, or −1
    int GetLibSize(int n) const;    // offset[n + 1] − offset[n]; −1 for the last entry or outside the table

    int InitCompressedFile(int n);   // the entry's reader, attached to the shared one; 1, or −1 outside the table
    void FreeCompressedFile(int n);  // detaches and deletes it
    LZMAFile* GetCompressedFile(int n) const;  // null outside the table or before InitCompressedFile

    void UnBindPackageFile();  // forgets the shared reader (a nested table, before it is destroyed)

    IFileReadI* GetFile() const { return m_pFile; }
    int GetCount() const { return m_nCount; }
    int GetTableStart() const { return m_nTableStart; }
    bool IsWide() const { return m_bWide != 0; }
    bool IsValidEntry(int n) const { return n >= 0 && n < m_nCount; }

private:
    void ReleaseEntries();

    IFileReadI* m_pFile = nullptr;
    std::unique_ptr<IFileReadI> m_pOwnedFile;                // the main table's file
    std::unique_ptr<std::unique_ptr<LZMAFile>[]> m_entries;  // one a table entry, made on first use
    uint8_t m_bWide = 0;
    int32_t m_nTableStart = 0;
    int32_t m_nCount = 0;  // 0 after a failed bind: every entry is then refused
    std::unique_ptr<int32_t[]> m_offsets;
};

class CGamePackage {
public:
    CGamePackage() = default;
    ~CGamePackage();
    CGamePackage(const CGamePackage&) = delete;
    CGamePackage& operator=(const CGamePackage&) = delete;

    int Bind(const char* name);  // the main table's result

    // The shared reader at the start of library n (made active); null when the file is not open or n is not a
    // library of the table.
    IFileReadI* GetFile(int n);
    // The same, then the entry reader of library n. Pair with CloseLZMA(n).
    LZMAFile* GetLZMAFile(int n);
    // Entry i of the nested tables, bound on first use; null when the package is not bound, the library holds
    // no valid table or i is outside it. Pair with CloseTexturesLZMA / CloseStringsLZMA.
    LZMAFile* GetTexturesLZMAFile(int i);
    LZMAFile* GetStringsLZMAFile(int i);
    void CloseLZMA(int n);
    void CloseTexturesLZMA(int i);
    void CloseStringsLZMA(int i);
    void Close(int) {}

    // Keeps the active library's read position and returns to n's saved one.
    void SetActiveLib(int n);

    // A second, independent reader on the package file at the start of library n; the caller owns it. No
    // caller in the game.
    IFileReadI* GetNewFile(int n, bool unused);
    int GetLibOffset(int n) const;

    int BindTextures();  // 0, −1 without an open file, k_PackageBadTable for a bad table
    int BindStrings();
    void UnBindTextures();
    void UnBindStrings();

    CPackage* GetMainTable() const { return m_pMain.get(); }
    CPackage* GetTexturesTable() const { return m_pTextures.get(); }
    CPackage* GetStringsTable() const { return m_pStrings.get(); }
    const char* GetName() const { return m_name.c_str(); }
    int GetActiveLib() const { return m_nActiveLib; }

private:
    bool IsBound() const;
    int BindNested(std::unique_ptr<CPackage>& table, int library, bool wide, const char* what);

    std::unique_ptr<CPackage> m_pMain;
    std::unique_ptr<CPackage> m_pStrings;   // narrow, nested in library 15
    std::unique_ptr<CPackage> m_pTextures;  // wide, nested in library 9
    std::string m_name;
    int32_t m_nActiveLib = 0;
    std::array<int32_t, k_PackageLibCount> m_savedPositions{};
};
