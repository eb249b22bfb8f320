// Loading one texture pack entry into OpenGL, and uploading it again after a paint change.
#include "Lib3D/render/Texture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "Lib3D/render/AlterHSV.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Pvrtc.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/Debug.h"
#include "core/LittleEndian.h"
#include "core/Memory.h"
#include "ids/TextureIds.h"
#include "io/LZMAFile.h"

namespace {

// Turns one pack entry into an OpenGL texture: Load reads four shorts and picks a path by format,
// and that path reads the payload, makes and binds a name, sets the filters and uploads. Payload
// checks come before MakeName, so a refused payload leaves no OpenGL name behind. With keepData
// the payload and the CAlterHSV objects over it stay in memory; SetMask hands those objects their
// zones, and AlterHSV recolours and uploads again from the same buffer. CleanHSV ends that stage
// and leaves the name usable. Texture parameters go to whichever texture is bound at the time.
constexpr const char* k_PvrtcExtension = "GL_IMG_texture_compression_pvrtc";
constexpr const char* k_AnisotropyExtension = "GL_EXT_texture_filter_anisotropic";
constexpr const char* k_JpegMessage = "ERROR LOAD RGBA_JPG ACTIVE THIS";
constexpr int k_PixelAlignment = 32;  // asked of MAlloc_MEM2, which does not need it
constexpr uint8_t k_OpaqueAlpha = 0xff;
constexpr int32_t k_Bytes4444 = 2;
constexpr int32_t k_MinRecolourSide = 4;   // smaller PVRTC levels get no recolour object
constexpr int32_t k_RgbaMaskDivisor = 2;   // an RGBA mask's side is width / 2
constexpr int32_t k_PvrtcMaskDivisor = 4;  // a PVRTC mask's side is width / 4

// The n > 0 test is needed because 0 would pass the bit test. 64 & 63 is 0 and passes; 96 & 95 is
// 64 and fails.
bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

uint32_t WordAt(const uint8_t* p, int32_t offset) { return le::LoadU32(p + offset); }

// Stops at 1, so an 8 × 2 texture steps through 4 × 1 and 2 × 1 to 1 × 1 instead of reaching a
// zero side.
int32_t Half(int32_t n) { return std::max(n / 2, 1); }

}  // namespace

bool IsPvrtcFormat(int32_t format) { return format == TEX_FORMAT_PVRTC || format == TEX_FORMAT_PVRTC_ALT; }

Texture::Texture(int32_t index, int32_t package) : m_nPackIndex(index), m_nPackage(static_cast<uint8_t>(package)) {}

Texture::~Texture() {
    // The recolour objects and the payload go first; the names are deleted after, which needs the
    // OpenGL context to be current still.
    CleanHSV();
    if (m_pNames) {
        for (int32_t i = 0; i < m_nNameCount; ++i) {
            if (m_pNames[i] != 0) glDeleteTextures(1, &m_pNames[i]);
        }
    }
}

// The alpha bit is stripped first because ChoosePvrtcFormat may have added it to m_nFormat, and
// the format codes are compared without it.
bool Texture::IsPvrtc() const { return IsPvrtcFormat(m_nFormat & ~k_TexFormatAlphaBit); }

int32_t Texture::GetName(int32_t frame) const {
    // m_nNameCount starts at 1 before there is an array, so the count alone does not prove that a
    // name exists.
    if (!m_pNames || frame < 0 || frame >= m_nNameCount) return 0;
    return static_cast<int32_t>(m_pNames[frame]);
}

const CAlterHSV* Texture::GetHsv(int32_t level) const {
    if (!m_pHsv || level < 0 || level >= m_nHsvLevels) return nullptr;
    return m_pHsv[level].get();
}

// --- Loading -----------------------------------------------------------------------------------------------------

int Texture::Load(LZMAFile* reader, bool keepData) {
    // The load binds a new name, so the binding remembered in the settings no longer holds.
    if (g_pLib3D != nullptr) g_pLib3D->m_settings.boundTextureCacheValid = 0;
    m_bUpload = 1;
    // For PVRTC these two sides are provisional: CheckPvrHeader replaces them with the sides in
    // the PVR header.
    m_nWidth = static_cast<uint16_t>(reader->readShort());
    m_nHeight = static_cast<uint16_t>(reader->readShort());
    m_nFormat = static_cast<uint16_t>(reader->readShort());
    reader->readShort();  // not used by the engine
    int result = 0;
    // The switch sees the code as read, before ScanAlpha or ChoosePvrtcFormat can add the alpha
    // bit. An empty slot and the JPEG code return 0 without making a name, so a result of 0 does
    // not mean that GetName gives something to draw.
    switch (m_nFormat) {
        case TEX_FORMAT_RGBA_JPG:
            std::fputs(k_JpegMessage, stderr);
            break;
        case TEX_FORMAT_PVRTC:
        case TEX_FORMAT_PVRTC_ALT:
            result = LoadPVRTC(reader, keepData);
            break;
        case TEX_FORMAT_RGBA8888:
            result = LoadRGBA(reader, keepData);
            break;
        case TEX_FORMAT_NONE:
            break;
        case TEX_FORMAT_RGBA4444:
            result = LoadRGBA_4444(reader);
            break;
        default:
            result = k_TexErrFormat;
            break;
    }
    // Cleared on failure too: it says that the load has ended, not that it worked.
    m_bUpload = 0;
    return result;
}

// The int32 byte count and that many bytes. expected ≥ 0 is the count the upload will read; a count that
// differs, or bytes missing at the end of the data, are refused before anything reaches OpenGL.
int Texture::ReadPayload(LZMAFile* reader, int32_t expected) {
    const int32_t count = reader->readInt();
    // PVRTC passes −1 for expected, since its size is only known from the header inside the
    // payload; CheckPvrHeader checks it afterwards.
    if (count <= 0 || (expected >= 0 && count != expected)) return k_TexErrByteCount;
    m_pData.reset(static_cast<uint8_t*>(MAlloc_MEM2(static_cast<size_t>(count), k_PixelAlignment)));
    if (!m_pData) return k_TexErrFormat;
    m_nDataBytes = count;
    // A short read drops the buffer and its length together, so m_nDataBytes does not describe
    // bytes that were not read.
    if (reader->read(m_pData.get(), static_cast<unsigned>(count)) != static_cast<unsigned>(count)) {
        m_pData.reset();
        m_nDataBytes = 0;
        return k_TexErrByteCount;
    }
    return 0;
}

int Texture::MakeName() {
    m_pNames.reset(new (std::nothrow) uint32_t[1]);
    if (!m_pNames) return k_TexErrNames;
    m_nNameCount = 1;
    // Zero marks a slot without a name, which the destructor skips, should glGenTextures leave the
    // slot untouched.
    m_pNames[0] = 0;
    glGenTextures(1, &m_pNames[0]);
    if (g_pLib3D != nullptr) g_pLib3D->TempBindTexture2D(static_cast<int>(m_pNames[0]));
    // Rows are packed without padding. A 4444 row 3 pixels wide is 6 bytes, and under OpenGL's
    // default alignment of 4 it would be read as 8, skewing the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return 0;
}

void Texture::ScanAlpha() {
    const int32_t pixels = m_nWidth * m_nHeight;
    // One pixel below 0xff is enough, so the scan stops there. A fully opaque image is read to its
    // end and keeps its format code unchanged.
    for (int32_t i = 0; i < pixels; ++i) {
        if (m_pData[i * k_TexStoredBytesPerPixel + 3] != k_OpaqueAlpha) {
            m_nFormat |= k_TexFormatAlphaBit;
            return;
        }
    }
}

void Texture::UploadRGBALevel0() const {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_nWidth, m_nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pData.get());
}

// Width × height × 4 bytes, the only count an RGBA entry may declare.
static int32_t RgbaBytes(int32_t w, int32_t h) {
    // Returns −1 for an empty or oversized image before multiplying, so the product is only formed
    // from bounded sides. 64 × 32 gives 8192.
    if (w <= 0 || h <= 0 || w > k_TexMaxSide || h > k_TexMaxSide) return -1;
    return w * h * k_TexStoredBytesPerPixel;
}

int Texture::LoadRGBA(LZMAFile* reader, bool keepData) {
    const int32_t expected = RgbaBytes(m_nWidth, m_nHeight);
    if (expected < 0) return k_TexErrByteCount;
    // The sound hook is called between the long steps of a load, because reading, scanning and
    // uploading all run on the calling thread.
    TexturesPumpSound();
    if (const int r = ReadPayload(reader, expected); r != 0) return r;
    m_nGLFormat = GL_RGBA;
    m_nGLInternalFormat = GL_RGBA;
    if (const int r = MakeName(); r != 0) return r;
    TexturesPumpSound();
    ScanAlpha();
    TexturesPumpSound();
    if (keepData) {
        // A failed allocation here does not fail the load: the texture still uploads, and SetMask
        // and AlterHSV cope with a missing array or a missing object.
        m_pHsv.reset(new (std::nothrow) std::unique_ptr<CAlterHSV>[1]);
        if (m_pHsv) {
            m_pHsv[0].reset(new (std::nothrow) CAlterHSV(m_nWidth, m_nHeight, m_pData.get(), true));
            m_nHsvLevels = 1;
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexturesPumpSound();
    UploadRGBALevel0();
    m_nDataSize = expected;
    // OpenGL takes its own copy in glTexImage2D, so the payload can go once the upload returns.
    if (!keepData) {
        m_pData.reset();
        m_nDataBytes = 0;
    }
    TexturesPumpSound();
    return 0;
}

int Texture::LoadRGBA_4444(LZMAFile* reader) {
    // The entry stores 8 bits a channel like RGBA8888, so the same byte count applies; the
    // reduction to 4 bits happens below. There is no keepData here, so such a texture cannot be
    // recoloured.
    const int32_t expected = RgbaBytes(m_nWidth, m_nHeight);
    if (expected < 0) return k_TexErrByteCount;
    if (const int r = ReadPayload(reader, expected); r != 0) return r;
    m_nGLFormat = GL_RGBA;
    m_nGLInternalFormat = GL_RGBA;
    if (const int r = MakeName(); r != 0) return r;
    ScanAlpha();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const int32_t pixels = m_nWidth * m_nHeight;
    std::unique_ptr<uint16_t[]> packed(new (std::nothrow) uint16_t[static_cast<size_t>(pixels)]);
    if (!packed) return k_TexErrFormat;
    for (int32_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &m_pData[i * k_TexStoredBytesPerPixel];
        // Keeps the high four bits of each channel, red on top as GL_UNSIGNED_SHORT_4_4_4_4
        // expects: the bytes ff 80 10 ff become 0xf81f.
        packed[i] = static_cast<uint16_t>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) | (p[3] >> 4));
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_nWidth, m_nHeight, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, packed.get());
    m_nDataSize = pixels * k_Bytes4444;
    m_pData.reset();
    m_nDataBytes = 0;
    return 0;
}

// --- PVRTC -------------------------------------------------------------------------------------------------------

// The header must be whole and inside the payload, name a PVRTC type whose bit count it repeats, give power-of-
// two sides the game can hold and a mip chain that neither goes below 1 × 1 nor runs past the payload's end.
int Texture::CheckPvrHeader() {
    const uint8_t* d = m_pData.get();
    // Comes before the first WordAt, which reads header fields without a bounds check of its own.
    if (m_nDataBytes < k_PvrHeaderBytes) return k_TexErrPvrHeader;
    // The fields are unsigned 32-bit words; widening to 64 bits keeps a huge value positive, so
    // the comparisons below refuse it instead of seeing a negative number.
    const auto headerSize = static_cast<int64_t>(WordAt(d, k_PvrOffHeaderSize));
    const auto height = static_cast<int64_t>(WordAt(d, k_PvrOffHeight));
    const auto width = static_cast<int64_t>(WordAt(d, k_PvrOffWidth));
    const uint32_t flags = WordAt(d, k_PvrOffFlags);
    const uint32_t type = flags & k_PvrPixelTypeMask;
    const auto bpp = static_cast<int64_t>(WordAt(d, k_PvrOffBitCount));
    if (headerSize < k_PvrHeaderBytes || headerSize > m_nDataBytes) return k_TexErrPvrHeader;
    // Must precede the narrowing casts in the power-of-two test, which could otherwise turn a huge
    // side into an acceptable one. A zero side fails that test.
    if (width > k_TexMaxSide || height > k_TexMaxSide) return k_TexErrPvrHeader;
    if (!IsPowerOfTwo(static_cast<int32_t>(width)) || !IsPowerOfTwo(static_cast<int32_t>(height))) {
        return k_TexErrPvrHeader;
    }
    const bool typeKnown = (type == k_PvrType2Bpp && bpp == 2) || (type == k_PvrType4Bpp && bpp == 4);
    if (!typeKnown) return k_TexErrPvrHeader;

    m_nWidth = static_cast<int32_t>(width);
    m_nHeight = static_cast<int32_t>(height);
    m_nBpp = static_cast<int32_t>(bpp);
    m_nPvrDataOffset = static_cast<int32_t>(headerSize);
    const int64_t mipCount = WordAt(d, k_PvrOffMipCount);
    // Without the mipmap flag the stored count is ignored. The cap of 64 makes the cast to int32_t
    // harmless and still lies above what the next check accepts.
    m_nPvrLevels = (flags & k_PvrFlagMipmaps) != 0 ? static_cast<int32_t>(std::min<int64_t>(mipCount, 64)) : 0;
    int32_t maxLevels = 0;
    // Counts the halvings of the longer side down to 1: 256 × 64 allows 8 levels above level 0.
    for (int32_t side = std::max(m_nWidth, m_nHeight); side > 1; side /= 2) ++maxLevels;
    if (m_nPvrLevels > maxLevels) return k_TexErrPvrHeader;

    const bool twoBpp = type == k_PvrType2Bpp;
    int64_t end = headerSize;
    int32_t w = m_nWidth;
    int32_t h = m_nHeight;
    for (int32_t i = 0; i <= m_nPvrLevels; ++i, w = Half(w), h = Half(h)) {
        // Adds level 0 and each mip level in the order in which MakePvrtcRecolour and
        // UploadPvrtcLevels walk them, so both can step through the payload without further bounds
        // checks.
        end += pvrtc::LevelBytes(w, h, m_nBpp, twoBpp);
    }
    return end <= m_nDataBytes ? 0 : k_TexErrPvrHeader;
}

void Texture::ChoosePvrtcFormat() {
    // Relies on CheckPvrHeader having passed: it admits just two types, so whatever is not 2 bpp
    // here is 4 bpp.
    const bool twoBpp = (WordAt(m_pData.get(), k_PvrOffFlags) & k_PvrPixelTypeMask) == k_PvrType2Bpp;
    const bool alpha = WordAt(m_pData.get(), k_PvrOffAlphaMask) != 0;
    if (twoBpp) {
        m_nPvrtcFormat = alpha ? GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG;
    } else {
        m_nPvrtcFormat = alpha ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG;
    }
    if (alpha) m_nFormat |= k_TexFormatAlphaBit;
    m_nGLInternalFormat = m_nPvrtcFormat;
}

void Texture::SetPvrtcFilters() {
    // The mip levels come from the payload, so OpenGL must not generate its own over them.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    if (Lib3D::gltIsExtSupported(k_AnisotropyExtension) != 0) {
        // Starts at 1, which means no anisotropy, in case the query writes nothing.
        GLfloat most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, most);
    }
    // A mipmap filter over a lone level 0 would leave the texture incomplete, and OpenGL would not
    // sample it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_nPvrLevels != 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// A recolour object over every stored block of each level of at least 4 × 4 pixels (at 2 bpp a block is
// 8 × 4 pixels, so a level is half as many blocks across).
void Texture::MakePvrtcRecolour() {
    m_pHsv.reset(new (std::nothrow) std::unique_ptr<CAlterHSV>[static_cast<size_t>(m_nPvrLevels + 1)]);
    if (!m_pHsv) return;
    // The count covers levels too small for a recolour object as well; their slots stay null, and
    // users of m_pHsv must test each one.
    m_nHsvLevels = m_nPvrLevels + 1;
    const bool twoBpp = m_nBpp == 2;
    uint8_t* level = m_pData.get() + m_nPvrDataOffset;
    int32_t w = m_nWidth;
    int32_t h = m_nHeight;
    for (int32_t i = 0; i <= m_nPvrLevels; ++i, w = Half(w), h = Half(h)) {
        if (w >= k_MinRecolourSide && h >= k_MinRecolourSide) {
            const int32_t across = pvrtc::StoredWidth(w, twoBpp) / pvrtc::BlockWidth(twoBpp);
            const int32_t down = pvrtc::StoredHeight(h) / pvrtc::k_BlockHeight;
            m_pHsv[i].reset(new (std::nothrow) CAlterHSV(across, down, level));
        }
        // Advances for skipped levels too, which keeps the pointer in step with the payload.
        level += pvrtc::LevelBytes(w, h, m_nBpp, twoBpp);
    }
}

void Texture::UploadPvrtcLevels() {
    const bool twoBpp = m_nBpp == 2;
    const uint8_t* level = m_pData.get() + m_nPvrDataOffset;
    int32_t w = m_nWidth;
    int32_t h = m_nHeight;
    // Starts again from zero because AlterHSV runs this a second time for the same texture, and
    // the statistic would otherwise grow with each paint change.
    m_nDataSize = 0;
    for (int32_t i = 0; i <= m_nPvrLevels; ++i, w = Half(w), h = Half(h)) {
        const int32_t bytes = pvrtc::LevelBytes(w, h, m_nBpp, twoBpp);
        if (m_bPvrtcSupported != 0) {
            glCompressedTexImage2D(GL_TEXTURE_2D, i, static_cast<GLenum>(m_nPvrtcFormat), w, h, 0, bytes, level);
            m_nDataSize += bytes;
        } else {
            // One buffer sized for level 0 serves the whole chain, since later levels are no
            // larger. An 8 × 8 level fills 256 bytes of it and the following 4 × 4 level 64.
            pvrtc::Decode(level, w, h, twoBpp, m_pFallback.get());
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pFallback.get());
            m_nDataSize += w * h * k_TexStoredBytesPerPixel;
        }
        level += bytes;
    }
}

// The order matters: the header check sets the sides, bit count and data offset that the format
// choice, the fallback buffer and the upload rely on. Recolour objects are made while the payload
// is still held.
int Texture::LoadPVRTC(LZMAFile* reader, bool keepData) {
    if (const int r = ReadPayload(reader, -1); r != 0) return r;
    if (const int r = CheckPvrHeader(); r != 0) return r;
    ChoosePvrtcFormat();
    if (const int r = MakeName(); r != 0) return r;
    if (Lib3D::gltIsExtSupported(k_PvrtcExtension) != 0) {
        m_bPvrtcSupported = 1;
        m_nGLFormat = m_nPvrtcFormat;
    } else {
        m_pFallback.reset(static_cast<uint8_t*>(
            MAlloc_MEM2(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight) * k_TexStoredBytesPerPixel,
                        k_PixelAlignment)));
        if (!m_pFallback) return k_TexErrFallback;
        m_nGLFormat = GL_RGBA;
    }
    SetPvrtcFilters();
    if (keepData) MakePvrtcRecolour();
    UploadPvrtcLevels();
    // On the keep-data path the fallback buffer stays as well, because a later AlterHSV decodes
    // into it again.
    if (!keepData) {
        m_pFallback.reset();
        m_pData.reset();
        m_nDataBytes = 0;
    }
    return 0;
}

// --- Wrapping and names ------------------------------------------------------------------------------------------

void Texture::SetWrapping(_GXTexWrapMode s, _GXTexWrapMode t) {
    // Works because both modes start as repeat, which is also OpenGL's default for a new texture,
    // and because the members then follow what was set. The caller must have this texture bound.
    if (s == m_nWrapS && t == m_nWrapT) return;
    m_nWrapS = s;
    m_nWrapT = t;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s != GX_WRAP_CLAMP ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t != GX_WRAP_CLAMP ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void Texture::AttachTexture(int32_t glName) {
    if (!m_pNames) {
        m_pNames.reset(new (std::nothrow) uint32_t[1]);
        if (!m_pNames) return;
        m_nNameCount = 1;
    }
    m_pNames[0] = static_cast<uint32_t>(glName);
}

// --- Paint -------------------------------------------------------------------------------------------------------

int Texture::SetMask(const uint8_t* mask, int32_t size, int32_t length) {
    if (!m_pHsv || mask == nullptr) return -1;
    // A 256-pixel-wide texture expects size 128 as RGBA and 64 as PVRTC.
    const int32_t divisor = IsPvrtc() ? k_PvrtcMaskDivisor : k_RgbaMaskDivisor;
    if (size != m_nWidth / divisor) return -1;
    // Every PVRTC level but the last, or the one RGBA level.
    const int32_t masked = IsPvrtc() ? m_nHsvLevels - 1 : m_nHsvLevels;
    int32_t needed = 0;
    // The lengths are summed before anything is applied, so a mask that is too short leaves the
    // existing zones untouched. A PVRTC texture with a single level has nothing to mask and
    // returns 0.
    for (int32_t i = 0; i < masked; ++i) {
        if (m_pHsv[i]) needed += m_pHsv[i]->MaskBytes();
    }
    if (needed > length) return -1;
    const uint8_t* slice = mask;
    for (int32_t i = 0; i < masked; ++i) {
        if (!m_pHsv[i]) continue;
        m_pHsv[i]->SetMask(slice);
        slice += m_pHsv[i]->MaskBytes();
    }
    return 0;
}

void Texture::AlterHSV(float hue, float saturation, float value, float zone) {
    if (!m_pHsv || !m_pData) return;
    if (g_pLib3D != nullptr) {
        // Invalidated before the bind, as in Load, so that the upload lands in this texture and
        // not in the one bound last.
        g_pLib3D->m_settings.boundTextureCacheValid = 0;
        g_pLib3D->TempBindTexture2D(GetName(0));
    }
    if (!IsPvrtc()) {
        // The recolouring has to precede the upload, which reads m_pData again.
        if (m_pHsv[0]) m_pHsv[0]->AlterRGBA(hue, saturation, value, zone);
        UploadRGBALevel0();
        return;
    }
    for (int32_t i = 0; i < m_nHsvLevels; ++i) {
        if (m_pHsv[i]) m_pHsv[i]->AlterHSV(hue, saturation, value, zone);
    }
    UploadPvrtcLevels();
}

void Texture::CleanHSV() {
    // The recolour objects were built over m_pData, so they go before it. Afterwards SetMask
    // returns −1 and AlterHSV does nothing, while the OpenGL texture can still be drawn.
    m_pHsv.reset();
    m_nHsvLevels = 0;
    m_pData.reset();
    m_nDataBytes = 0;
    m_pFallback.reset();
}
