// The loaders' reader: forwards to its IFileReadI and assembles little-endian values from zeroed buffers, so a
// value cut off by the end of the data keeps the bytes that exist and reads zeros above them.
#include "io/LZMAFile.h"

#include <cstring>
#include <limits>
#include <new>

#include "core/LittleEndian.h"
#include "io/FileReader.h"

// Every access goes through m_pFile, and bytes arrive unchanged, with no decompression. Open also
// fills m_pOwned, so the file closes with this object; an attached reader only borrows its file,
// whose owner must outlive its use. Borrowers share one position: a read through one moves the
// others. Without a file, reads give zeros and fseek gives −1.
LZMAFile::~LZMAFile() {
    if (m_pOwned) {
        m_pOwned->Release();
    }
}

LZMAFile* LZMAFile::Open(const char* name) {
    IFileReadI* file = IFileReadI::Open(name, false);
    if (file == nullptr) {
        return nullptr;
    }
    LZMAFile* reader = new (std::nothrow) LZMAFile();
    if (reader == nullptr) {
        IFileReadI::Close(file);
        return nullptr;
    }
    reader->m_pOwned.reset(file);
    reader->m_pFile = file;
    return reader;
}

void LZMAFile::Close(LZMAFile*& file) {
    delete file;
    file = nullptr;
}

LZMAFile* LZMAFile::Attach(IFileReadI* f) {
    LZMAFile* reader = new (std::nothrow) LZMAFile();
    if (reader != nullptr) {
        reader->OpenAttached(f);
        // Rewinds the shared file, whereas OpenAttached alone leaves its position as it was.
        reader->fseek(0, 0);
    }
    return reader;
}

int LZMAFile::OpenAttached(IFileReadI* f) {
    m_pOwned.reset();
    m_pFile = f;
    return 1;
}

void LZMAFile::CloseAttached() {
    // A reader that owns its file ignores the call and stays usable.
    if (!m_pOwned) {
        m_pFile = nullptr;
    }
}

unsigned LZMAFile::read(void* dst, unsigned n) { return m_pFile != nullptr ? m_pFile->Read(dst, n) : 0; }

int LZMAFile::skip(int n) { return m_pFile != nullptr ? m_pFile->Skip(n) : 0; }

int LZMAFile::fseek(unsigned offset, unsigned base) { return m_pFile != nullptr ? m_pFile->FSeek(offset, base) : -1; }

int LZMAFile::ftell() const { return m_pFile != nullptr ? m_pFile->FTell() : 0; }

int LZMAFile::fileSize() const { return m_pFile != nullptr ? m_pFile->fileSize() : 0; }

// If only the bytes 0x34 0x12 remain, the result is 0x1234, or 4660; callers get no sign of the
// short read.
int32_t LZMAFile::readInt() {
    uint8_t b[4] = {0, 0, 0, 0};
    read(b, sizeof(b));
    return le::LoadI32(b);
}

int16_t LZMAFile::readShort() {
    uint8_t b[2] = {0, 0};
    read(b, sizeof(b));
    return le::LoadI16(b);
}

int8_t LZMAFile::readChar() {
    uint8_t b = 0;
    read(&b, 1);
    return static_cast<int8_t>(b);
}

float LZMAFile::readFloat() {
    const uint32_t bits = static_cast<uint32_t>(readInt());
    float value = 0.0f;
    static_assert(sizeof(value) == sizeof(bits));
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void* LZMAFile_malloc(void*, size_t n, size_t size) {
    // Refuses a product that would wrap to a small block; the test for 0 prevents a division by
    // zero.
    if (size != 0 && n > std::numeric_limits<size_t>::max() / size) {
        return nullptr;
    }
    return new (std::nothrow) uint8_t[n * size];
}

// Must be paired with LZMAFile_malloc, which allocates with new[]; null is accepted.
void LZMAFile_free(void*, void* p) { delete[] static_cast<uint8_t*>(p); }
