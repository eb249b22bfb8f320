// The save files' plumbing: little-endian fields written and read one at a time, a file written beside the old
// one and renamed over it only once it is complete, and a bad file moved aside so that no later save covers it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace savefile {

// Writes fields in order and counts the bytes; after the first failed write nothing more is written.
class Writer {
public:
    explicit Writer(FILE* file) : m_file(file) {}

    void U8(uint8_t v) { Raw(&v, 1); }
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void I16(int16_t v);
    void I32(int32_t v);
    void F32(float v);
    template <typename Array>
    void U8s(const Array& bytes) {
        for (uint8_t b : bytes) U8(b);
    }
    template <typename Array>
    void I32s(const Array& words) {
        for (int32_t w : words) I32(w);
    }

    bool Ok() const { return m_ok; }
    int Result() const { return m_ok ? m_bytes : -1; }  // bytes written, −1 after a failure

private:
    void Raw(const uint8_t* bytes, int n);

    FILE* m_file = nullptr;
    int m_bytes = 0;
    bool m_ok = true;
};

// Reads fields in order; a field the file no longer holds leaves its destination as it was, and so does every
// field after it.
class Reader {
public:
    explicit Reader(FILE* file) : m_file(file) {}

    void U8(uint8_t& v);
    void I8(int8_t& v);
    void I16(int16_t& v);
    void I32(int32_t& v);
    void F32(float& v);
    template <typename Array>
    void U8s(Array& bytes) {
        for (uint8_t& b : bytes) U8(b);
    }
    template <typename Array>
    void I32s(Array& words) {
        for (int32_t& w : words) I32(w);
    }

    bool Ok() const { return m_ok; }  // every field so far was there
    int Bytes() const { return m_bytes; }

private:
    bool Raw(uint8_t* bytes, int n);

    FILE* m_file = nullptr;
    int m_bytes = 0;
    bool m_ok = true;
};

// A save in progress: the bytes go to "<path>.tmp", made afresh over whatever stood there; Commit flushes and syncs
// them to the disk and renames the file over <path>. Until then, and for ever when anything fails, the file at <path>
// stays as it was. A save that is neither committed nor abandoned is abandoned when the object goes.
class AtomicFile {
public:
    explicit AtomicFile(const char* path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FILE* File() const { return m_file; }  // null when the temporary file could not be made
    int Commit();                          // 0, or −1 after removing the temporary file
    void Abandon();

private:
    std::string m_path;
    std::string m_tempPath;
    FILE* m_file = nullptr;
};

// Renames a file that could not be loaded to the first free "<path>.bad", "<path>.bad1", ... "<path>.bad99"
// (with all hundred taken, over the oldest of them) and answers the new name; empty when it could not be moved,
// with errno saying why (it then stays where it was).
std::string KeepAside(const char* path);

// The one line about a saved file that cannot be loaded: "<path>: <fault>; <consequence>, ..." saying where the
// file was kept aside, or that it could not be (and why) and stays in place. A file that could not be moved is
// named once only, however often it is loaded again, and saves over it are refused until it can be moved.
void RejectFile(const char* path, const char* fault, const char* consequence);

// False while a file rejected at <path> could not be kept aside; each call tries again to move it.
bool MayReplace(const char* path);

// The line for a save that failed: the path, why, and that the file on disk is still the last saved one.
void ReportNotSaved(const char* path, int error);

// Removes "<path>.tmp" (anything but a folder), the temporary file of a save that was killed before its rename. The
// file at <path> is whole either way: the temporary is at most one unfinished save.
void RemoveStaleTemporary(const char* path);

// The size of an open file in bytes, −1 when it cannot be told.
long FileSize(FILE* file);

}  // namespace savefile
