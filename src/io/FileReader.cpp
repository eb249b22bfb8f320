// The buffered file reader. A refill reads whole 32-byte blocks: it starts up to 31 bytes before the current
// position and hands those bytes over unseen, so the logical position never moves.
#include "io/FileReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "core/RegularFile.h"
#include "platform/AppFolder.h"

namespace {

bool BuildResourcePath(char* out, size_t size, const char* name) {
    const char* folder = _thePath != nullptr ? _thePath : "";
    const int written =
        folder[0] != '\0' ? std::snprintf(out, size, "%s/%s", folder, name) : std::snprintf(out, size, "%s", name);
    return written >= 0 && static_cast<size_t>(written) < size;
}

}  // namespace

IFileReadI::~IFileReadI() { Release(); }

IFileReadI* IFileReadI::Open(const char* name, bool unused) {
    IFileReadI* file = new (std::nothrow) IFileReadI();
    if (file == nullptr) {
        return nullptr;
    }
    if (file->OpenResource(name, unused) != 0) {
        Close(file);
    }
    return file;
}

void IFileReadI::Close(IFileReadI*& file) {
    if (file != nullptr) {
        file->Release();
        delete file;
        file = nullptr;
    }
}

int IFileReadI::ChooseCacheSize() {
    return s_largeCacheQuery != nullptr && s_largeCacheQuery() ? k_LargeReadCache : k_SmallReadCache;
}

int IFileReadI::OpenResource(const char* name, bool) {
    Release();
    char path[k_MaxPath];
    if (name == nullptr || !BuildResourcePath(path, sizeof(path), name)) {
        return -1;
    }
    m_pFile.reset(regularfile::OpenForReading(path, "rb"));  // a FIFO or a device would never end
    if (!m_pFile) {
        return -1;
    }
    std::fseek(m_pFile.get(), 0, SEEK_END);
    const long size = std::ftell(m_pFile.get());
    std::fseek(m_pFile.get(), 0, SEEK_SET);
    if (size < 0 || size > INT32_MAX) {
        Release();
        return -1;
    }
    m_nSize = static_cast<int32_t>(size);
    m_nCacheSize = ChooseCacheSize();
    m_pCache.reset(new (std::nothrow) uint8_t[m_nCacheSize]);
    if (!m_pCache) {
        Release();
        return -1;
    }
    m_nReadOffset = 0;
    m_nBytesLeft = 0;
    m_nEndPosition = 0;
    return 0;
}

void IFileReadI::Release() {
    m_pFile.reset();
    m_pCache.reset();
    m_nBytesLeft = 0;
    m_nReadOffset = 0;
}

int IFileReadI::FTell() const { return m_nEndPosition - m_nBytesLeft; }

void IFileReadI::FillCache() {
    m_nReadOffset = 0;
    m_nBytesLeft = 0;
    if (!m_pFile || !m_pCache) {
        return;
    }
    const int remaining = std::min(m_nSize - FTell(), m_nCacheSize);
    if (remaining <= 0) {
        return;
    }
    // Step back so that remaining + back is a whole number of blocks, never before the start of the file.
    int back = (k_ReadCacheBlock - remaining % k_ReadCacheBlock) % k_ReadCacheBlock;
    const long here = std::ftell(m_pFile.get());
    if (here < 0) {
        return;
    }
    back = static_cast<int>(std::min<long>(back, here));
    if (back > 0 && std::fseek(m_pFile.get(), -back, SEEK_CUR) != 0) {
        back = 0;
    }
    const size_t got = std::fread(m_pCache.get(), 1, static_cast<size_t>(remaining + back), m_pFile.get());
    if (got < static_cast<size_t>(back)) {
        // A read error inside the bytes stepped over: put the file back where the logical position is.
        std::fseek(m_pFile.get(), here, SEEK_SET);
        return;
    }
    m_nEndPosition += static_cast<int32_t>(got) - back;
    m_nBytesLeft = static_cast<int32_t>(got) - back;
    m_nReadOffset = back;
}

unsigned IFileReadI::Read(void* dst, unsigned n) {
    auto* out = static_cast<uint8_t*>(dst);
    unsigned copied = 0;
    while (copied < n) {
        if (m_nBytesLeft <= 0) {
            FillCache();
            if (m_nBytesLeft <= 0) {
                break;
            }
        }
        const unsigned chunk = std::min(n - copied, static_cast<unsigned>(m_nBytesLeft));
        std::memcpy(out + copied, m_pCache.get() + m_nReadOffset, chunk);
        copied += chunk;
        m_nReadOffset += static_cast<int32_t>(chunk);
        m_nBytesLeft -= static_cast<int32_t>(chunk);
    }
    return copied;
}

int IFileReadI::Skip(int n) {
    if (n <= 0) {
        return 0;
    }
    if (n <= m_nBytesLeft) {
        m_nReadOffset += n;
        m_nBytesLeft -= n;
        return 0;
    }
    // Past the cache: consume what it holds, move the file to one byte short of the target and read that byte
    // through the cache, which refills it there.
    const int beyond = n - m_nBytesLeft;
    m_nReadOffset += m_nBytesLeft;
    m_nBytesLeft = 0;
    if (!m_pFile) {
        return 0;
    }
    if (beyond > 1) {
        std::fseek(m_pFile.get(), beyond - 1, SEEK_CUR);
        m_nEndPosition += beyond - 1;
    }
    uint8_t last = 0;
    if (Read(&last, 1) == 0) {
        m_nEndPosition += 1;  // beyond the end: the position still lands n bytes on
        std::fseek(m_pFile.get(), 1, SEEK_CUR);
    }
    return 0;
}

int IFileReadI::FSeek(unsigned offset, unsigned base) {
    m_nBytesLeft = 0;
    m_nReadOffset = 0;
    m_nEndPosition = static_cast<int32_t>(offset);
    if (!m_pFile) {
        return -1;
    }
    return std::fseek(m_pFile.get(), static_cast<long>(offset) + static_cast<long>(base), SEEK_SET);
}

uint16_t IFileReadI::ReadU16() {
    uint8_t bytes[2] = {0, 0};
    Read(bytes, sizeof(bytes));
    return le::LoadU16(bytes);
}
