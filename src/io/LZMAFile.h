// LZMAFile: the little-endian reader every loader takes. It decompresses nothing: it forwards to an IFileReadI
// and adds the typed reads, which fill bytes missing at the end of the data with zeros. A reader made by Open owns
// its file; one attached to a package borrows the package's shared reader and must be detached before deletion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class IFileReadI;

class LZMAFile {
public:
    LZMAFile() = default;
    ~LZMAFile();
    LZMAFile(const LZMAFile&) = delete;
    LZMAFile& operator=(const LZMAFile&) = delete;

    // A reader owning IFileReadI::Open(name): a loose file of the application folder; null when it cannot be
    // opened (nothing is left allocated).
    static LZMAFile* Open(const char* name);
    static void Close(LZMAFile*& file);  // deletes (closing an owned file) and nulls; nothing for null

    // A new reader borrowing f, positioned at 0. No caller in the game.
    static LZMAFile* Attach(IFileReadI* f);
    int OpenAttached(IFileReadI* f);  // borrows f; 1
    void CloseAttached();             // forgets a borrowed reader

    unsigned read(void* dst, unsigned n);
    int skip(int n);
    int fseek(unsigned offset, unsigned base);  // the file at base + offset; ftell() then offset
    int ftell() const;
    int fileSize() const;

    int32_t readInt();
    int16_t readShort();  // sign-extended where widened
    int8_t readChar();    // signed; callers mask with 0xff where they read unsigned bytes
    float readFloat();    // IEEE single

    IFileReadI* GetReader() const { return m_pFile; }

private:
    IFileReadI* m_pFile = nullptr;
    std::unique_ptr<IFileReadI> m_pOwned;  // set only by Open
};

// The allocation pair of the reader's interface: new[] of n × size bytes (null on overflow) and its release.
void* LZMAFile_malloc(void* ctx, size_t n, size_t size);
void LZMAFile_free(void* ctx, void* p);
