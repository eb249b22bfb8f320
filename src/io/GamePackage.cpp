// Offset tables of a data package and the registered package with its nested tables.
#include "io/GamePackage.h"

#include <new>

#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "io/DataFault.h"
#include "io/FileReader.h"
#include "io/LZMAFile.h"

namespace {

// CPackage reads and checks one offset table and turns entry numbers into file positions;
// CGamePackage stacks the main table and two nested ones on a single shared reader. A request
// first saves the outgoing library's position, then seeks to the wanted entry and attaches an
// LZMAFile to the shared reader there. The caller reads at once, because the next request moves
// the same reader, and then closes the entry. The nested tables are parsed on the first request
// for a texture or string entry.
constexpr int k_TableCountBytes = 2;

}  // namespace

// --- CPackage ---------------------------------------------------------------------------------------------------

CPackage::~CPackage() {
    // The entry readers hold plain pointers to the shared reader, so they are detached before the
    // owned file is closed.
    ReleaseEntries();
    m_pFile = nullptr;
    if (m_pOwnedFile) {
        m_pOwnedFile->Release();
    }
}

void CPackage::ReleaseEntries() {
    if (!m_entries) {
        return;
    }
    for (int i = 0; i < m_nCount; ++i) {
        if (m_entries[i]) {
            m_entries[i]->CloseAttached();
            m_entries[i].reset();
        }
    }
    m_entries.reset();
}

int CPackage::Bind(const char* name) {
    IFileReadI* file = IFileReadI::Open(name, false);
    if (file == nullptr) {
        debug_out("Could not open the package file: [%s]!\n", name);
        return k_PackageOpenFailed;
    }
    // Ownership is taken before the table is read, so a bad table still leaves the file open and
    // owned here.
    m_pOwnedFile.reset(file);
    return Bind(file, false);
}

int CPackage::Bind(IFileReadI* file, bool wide) {
    // The old table is dropped first and the new one is stored only after every check, so each
    // failure below leaves a count of 0.
    ReleaseEntries();
    m_offsets.reset();
    m_nCount = 0;
    m_pFile = file;
    m_bWide = wide ? 1 : 0;
    if (file == nullptr) {
        return k_PackageOpenFailed;
    }
    // For a nested table this is an absolute file position, because FSeekLibData seeks with base
    // 0.
    m_nTableStart = file->FTell();
    const int64_t fileSize = file->fileSize();
    const int entryBytes = wide ? k_WideTableEntry : k_NarrowTableEntry;

    uint8_t countBytes[2] = {0, 0};
    // A count cut off by the end of the file becomes −1 and is refused together with negative
    // counts.
    const int count = file->Read(countBytes, 2) == 2 ? le::LoadI16(countBytes) : -1;
    // Computed in 64 bits so that it cannot wrap before the comparison. A wide table of 3 entries
    // at 100 has its data at 100 + 2 + 6 × 3 = 120.
    const int64_t dataStart = int64_t{m_nTableStart} + k_TableCountBytes + int64_t{entryBytes} * count;
    if (count < 0 || dataStart > fileSize) {
        debug_out("Package table at %d: bad count %d\n", m_nTableStart, count);
        return k_PackageBadTable;
    }
    // An empty table is valid and binds with result 0; one element is allocated for it all the
    // same.
    std::unique_ptr<int32_t[]> offsets(new (std::nothrow) int32_t[count > 0 ? count : 1]);
    std::unique_ptr<std::unique_ptr<LZMAFile>[]> entries(new (std::nothrow)
                                                             std::unique_ptr<LZMAFile>[count > 0 ? count : 1]);
    if (!offsets || !entries) {
        debug_out("Could not allocate memory for 'm_pPackageOffsets'!\n");
        return k_PackageOpenFailed;
    }
    for (int k = 0; k < count; ++k) {
        uint8_t entry[k_WideTableEntry] = {};
        if (file->Read(entry, static_cast<unsigned>(entryBytes)) != static_cast<unsigned>(entryBytes)) {
            return k_PackageBadTable;
        }
        offsets[k] = le::LoadI32(entry);  // a wide entry's int16 belongs to the texture pack
        if (k > 0 && offsets[k] < offsets[k - 1]) {
            debug_out("Package table at %d: offset %d decreases\n", m_nTableStart, k);
            return k_PackageBadTable;
        }
    }
    // The offsets do not decrease, so checking the last entry covers the others. An entry that
    // starts exactly at the end of the file passes.
    if (count > 0 && dataStart + (int64_t{offsets[count - 1]} - offsets[0]) > fileSize) {
        debug_out("Package table at %d: entries end beyond the file\n", m_nTableStart);
        return k_PackageBadTable;
    }
    m_offsets = std::move(offsets);
    m_entries = std::move(entries);
    m_nCount = count;
    return 0;
}

int CPackage::GetLibOffset(int n) const {
    if (!IsValidEntry(n)) {
        return -1;
    }
    const int entryBytes = m_bWide ? k_WideTableEntry : k_NarrowTableEntry;
    // Only differences from the first offset count, whatever value it has. In a narrow table at 0
    // with offsets 10, 50 and 90, entry 1 starts at 0 + 2 + 3 × 4 + (50 − 10) = 54.
    return m_nTableStart + k_TableCountBytes + m_nCount * entryBytes + (m_offsets[n] - m_offsets[0]);
}

int CPackage::FSeekLibData(int n) {
    const int position = GetLibOffset(n);
    if (m_pFile == nullptr || position < 0) {
        return -1;
    }
    m_pFile->FSeek(static_cast<unsigned>(position), 0);
    return position;
}

int CPackage::GetLibSize(int n) const {
    if (!IsValidEntry(n) || n + 1 >= m_nCount) {
        return -1;
    }
    return m_offsets[n + 1] - m_offsets[n];
}

int CPackage::InitCompressedFile(int n) {
    if (!IsValidEntry(n)) {
        return -1;
    }
    // A reader left from an earlier request is reused, so its pointer stays the same. Attaching
    // does not move the file: the callers seek to the entry beforehand.
    if (!m_entries[n]) {
        m_entries[n].reset(new (std::nothrow) LZMAFile());
        if (!m_entries[n]) {
            return -1;
        }
    }
    m_entries[n]->OpenAttached(m_pFile);
    return 1;
}

void CPackage::FreeCompressedFile(int n) {
    if (!IsValidEntry(n) || !m_entries[n]) {
        return;
    }
    m_entries[n]->CloseAttached();
    m_entries[n].reset();
}

LZMAFile* CPackage::GetCompressedFile(int n) const { return IsValidEntry(n) ? m_entries[n].get() : nullptr; }

void CPackage::UnBindPackageFile() { m_pFile = nullptr; }

// --- CGamePackage -----------------------------------------------------------------------------------------------

CGamePackage::~CGamePackage() {
    // The main table owns the shared reader and goes first. Tearing down the nested tables only
    // clears their pointers to it and reads nothing through them.
    m_pMain.reset();
    UnBindStrings();
    UnBindTextures();
}

// Tests the open file, not the table: after k_PackageBadTable this is still true, and IsValidEntry
// then refuses each library.
bool CGamePackage::IsBound() const { return m_pMain && m_pMain->GetFile() != nullptr && m_pMain->GetFile()->IsOpen(); }

int CGamePackage::Bind(const char* name) {
    m_savedPositions.fill(0);
    m_nActiveLib = 0;
    m_name = name != nullptr ? name : "";
    m_pMain.reset(new (std::nothrow) CPackage());
    if (!m_pMain) {
        return k_PackageOpenFailed;
    }
    return m_pMain->Bind(m_name.c_str());
}

IFileReadI* CGamePackage::GetFile(int n) {
    if (!IsBound()) {
        debug_out("GetLZMAFile() FAILED! Main package not bounded!!!\n");
        return nullptr;
    }
    if (n >= k_PackageLibCount || !m_pMain->IsValidEntry(n)) {
        debug_out("GetFile(%d): no such library in [%s]\n", n, m_name.c_str());
        return nullptr;
    }
    // The switch must come before the seek: it records where the outgoing library stopped and
    // restores n's saved position, which the seek then replaces with the start of n. In the other
    // order the caller would begin at the saved position instead.
    SetActiveLib(n);
    m_pMain->FSeekLibData(n);
    return m_pMain->GetFile();
}

LZMAFile* CGamePackage::GetLZMAFile(int n) {
    if (GetFile(n) == nullptr) {
        return nullptr;
    }
    m_pMain->InitCompressedFile(n);
    return m_pMain->GetCompressedFile(n);
}

int CGamePackage::BindNested(std::unique_ptr<CPackage>& table, int library, bool wide, const char* what) {
    if (!IsBound()) {
        debug_out("%s() FAILED! Main package not bounded!!!\n", what);
        return -1;
    }
    // A table bound earlier is destroyed here together with its entry readers, so pointers handed
    // out from it end with it.
    table.reset(new (std::nothrow) CPackage());
    if (!table) {
        return k_PackageOpenFailed;
    }
    // The nested table is parsed from the reader's current position, hence the seek to the library
    // first.
    if (m_pMain->FSeekLibData(library) < 0) {
        datafault::ReportLibrary(m_name.c_str(), library, "the library lies outside the file");
        return k_PackageBadTable;
    }
    const int result = table->Bind(m_pMain->GetFile(), wide);
    if (result != 0) {
        // The empty table stays, so every later request is refused without a second report.
        datafault::ReportLibrary(m_name.c_str(), library, "bad table of %s", wide ? "textures" : "languages");
    }
    return result;
}

int CGamePackage::BindTextures() { return BindNested(m_pTextures, LIB_TEXTURES, true, "BindTextures"); }

int CGamePackage::BindStrings() { return BindNested(m_pStrings, LIB_STRINGS, false, "BindStrings"); }

void CGamePackage::UnBindTextures() {
    if (m_pTextures) {
        m_pTextures->UnBindPackageFile();
        m_pTextures.reset();
    }
}

void CGamePackage::UnBindStrings() {
    if (m_pStrings) {
        m_pStrings->UnBindPackageFile();
        m_pStrings.reset();
    }
}

LZMAFile* CGamePackage::GetTexturesLZMAFile(int i) {
    if (!IsBound()) {
        debug_out("GetTexturesLZMAFile() FAILED! Main package not bounded!!!\n");
        return nullptr;
    }
    // Made active before the table is bound, since binding moves the shared reader and the
    // outgoing library's position would be lost.
    SetActiveLib(LIB_TEXTURES);
    if (!m_pTextures && BindTextures() != 0) {
        return nullptr;
    }
    // Needed even right after binding, which leaves the reader behind the table and not at entry
    // i.
    if (m_pTextures->FSeekLibData(i) < 0) {
        return nullptr;
    }
    m_pTextures->InitCompressedFile(i);
    return m_pTextures->GetCompressedFile(i);
}

LZMAFile* CGamePackage::GetStringsLZMAFile(int i) {
    if (!IsBound()) {
        debug_out("GetStringsLZMAFile() FAILED! Main package not bounded!!!\n");
        return nullptr;
    }
    SetActiveLib(LIB_STRINGS);
    if (!m_pStrings && BindStrings() != 0) {
        return nullptr;
    }
    if (m_pStrings->FSeekLibData(i) < 0) {
        return nullptr;
    }
    m_pStrings->InitCompressedFile(i);
    return m_pStrings->GetCompressedFile(i);
}

// Deletes the entry reader, so the pointer from GetLZMAFile ends here; the shared reader keeps its
// position.
void CGamePackage::CloseLZMA(int n) {
    if (m_pMain) {
        m_pMain->FreeCompressedFile(n);
    }
}

void CGamePackage::CloseTexturesLZMA(int i) {
    if (m_pTextures) {
        m_pTextures->FreeCompressedFile(i);
    }
}

void CGamePackage::CloseStringsLZMA(int i) {
    if (m_pStrings) {
        m_pStrings->FreeCompressedFile(i);
    }
}

// Going from library 7 at position 5000 to library 8 stores 5000 for 7 and seeks to the value kept
// for 8. That value is 0 until 8 has been left once, so callers seek to the library themselves.
// Asking for the active library again moves nothing.
void CGamePackage::SetActiveLib(int n) {
    if (n == m_nActiveLib || n < 0 || n >= k_PackageLibCount || !IsBound()) {
        return;
    }
    IFileReadI* file = m_pMain->GetFile();
    m_savedPositions[m_nActiveLib] = file->FTell();
    m_nActiveLib = n;
    file->FSeek(static_cast<unsigned>(m_savedPositions[n]), 0);
}

IFileReadI* CGamePackage::GetNewFile(int n, bool) {
    if (!IsBound()) {
        debug_out("GetLZMAFile() FAILED! Main package not bounded!!!\n");
        return nullptr;
    }
    const int position = m_pMain->GetLibOffset(n);
    if (position < 0) {
        return nullptr;
    }
    IFileReadI* file = IFileReadI::Open(m_name.c_str(), false);
    if (file != nullptr) {
        // A fresh reader stands at 0, so skipping the absolute position lands on the library; the
        // shared reader and the active library are untouched.
        file->Skip(position);
    }
    return file;
}

int CGamePackage::GetLibOffset(int n) const { return m_pMain ? m_pMain->GetLibOffset(n) : -1; }
