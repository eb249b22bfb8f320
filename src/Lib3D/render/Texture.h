// Texture: one OpenGL texture made from one entry of a package's texture pack (package library 9). It reads the
// entry (RGBA8888, RGBA4444 or PVRTC at 2 or 4 bits a pixel; an empty slot or the never-written JPEG code load
// nothing), uploads it, and on the keep-data path keeps the data with one CAlterHSV a mip level so that car paint
// can recolour it and upload it again. PVRTC goes to OpenGL compressed when the implementation takes it and is
// decoded on the processor otherwise, behind the same interface.
#pragma once

#include <cstdint>
#include <memory>

#include "Lib3D/render/GXTypes.h"
#include "ids/TextureIds.h"

class CAlterHSV;
class LZMAFile;

// Results of Load besides 0.
constexpr int k_TexErrFormat = -1;     // a pixel buffer could not be allocated, or the format is unknown
constexpr int k_TexErrNames = -2;      // the name array could not be allocated
constexpr int k_TexErrFallback = -3;   // the PVRTC decoding buffer could not be allocated
constexpr int k_TexErrByteCount = -4;  // the byte count does not match what the upload reads
constexpr int k_TexErrPvrHeader = -5;  // a PVR header, level size or mip count that the payload cannot hold

class Texture {
public:
    Texture(int32_t index, int32_t package);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Reads one pack entry from reader (positioned at the entry) and uploads it; 0 on success, a k_TexErr code
    // on failure. With keepData an RGBA8888 or PVRTC texture keeps its data and recolour objects.
    int Load(LZMAFile* reader, bool keepData);

    // GL_TEXTURE_WRAP_S and _T of the bound texture (non-zero repeat, 0 clamp to edge); nothing when both equal
    // the modes set last.
    void SetWrapping(_GXTexWrapMode s, _GXTexWrapMode t);
    // Gives the texture an existing OpenGL name, which it then owns and deletes.
    void AttachTexture(int32_t glName);

    // Paint zones of the recolourable levels. size is the side of level 0's mask as its callers count it
    // (width / 2 for RGBA, width / 4 for PVRTC) and must agree with the texture; each level's slice is as long
    // as that level's mask (CAlterHSV::MaskBytes), whatever its shape, and follows the previous one within
    // length bytes. Levels without a recolour object take nothing, and the last PVRTC level never takes one.
    // 0; −1 (no level masked) for a size that does not fit the texture or a mask too short for every level
    // that takes one.
    int SetMask(const uint8_t* mask, int32_t size, int32_t length);
    // Recolours every level's kept colours in a paint zone (CAlterHSV) and uploads the texture again; nothing
    // without recolour objects.
    void AlterHSV(float hue, float saturation, float value, float zone);
    // Frees the kept data and the recolour objects.
    void CleanHSV();

    int32_t GetName(int32_t frame) const;  // the OpenGL name of a frame, 0 when the texture has none
    bool HasAlpha() const { return (m_nFormat & k_TexFormatAlphaBit) != 0; }
    bool IsPvrtc() const;
    int32_t GetLevelCount() const { return m_nHsvLevels; }  // recolour levels kept; 0 without kept data
    const uint8_t* GetData() const { return m_pData.get(); }
    const CAlterHSV* GetHsv(int32_t level) const;

    int32_t m_nWidth = 0;  // pixels
    int32_t m_nHeight = 0;
    int32_t m_nFormat = 0;      // eTEX_FORMAT, with 0x40 when the texture has alpha
    int32_t m_nPackIndex = -1;  // its pack entry; −1 for the library's placeholder
    uint8_t m_bUpload = 1;      // 1 until a load has finished
    int32_t m_nBpp = 0;         // PVRTC bits a pixel (2 or 4)
    int32_t m_nNameCount = 1;
    std::unique_ptr<uint8_t[]> m_pData;  // the payload as read; kept only on the keep-data path
    int32_t m_nDataBytes = 0;            // its length
    int32_t m_nWrapS = GX_WRAP_REPEAT;
    int32_t m_nWrapT = GX_WRAP_REPEAT;
    int32_t m_nGLFormat = 0;               // pixel format of the upload
    int32_t m_nDataSize = 0;               // bytes OpenGL holds for the texture (the renderer's statistic)
    std::unique_ptr<uint32_t[]> m_pNames;  // the texture's OpenGL names, m_nNameCount of them
    int32_t m_nGLInternalFormat = 0;
    uint8_t m_nPackage = 0;
    uint8_t m_bPvrtcSupported = 0;                         // the implementation takes PVRTC compressed
    std::unique_ptr<std::unique_ptr<CAlterHSV>[]> m_pHsv;  // one a mip level, keep-data path only
    int32_t m_nHsvLevels = 0;
    int32_t m_nPvrtcFormat = 0;              // GL_COMPRESSED_..._PVRTC_..._IMG
    std::unique_ptr<uint8_t[]> m_pFallback;  // decoded RGBA of the largest level, when PVRTC is not taken
    // The PVRTC layout, kept for uploads again after a paint change.
    int32_t m_nPvrLevels = 0;      // mip levels above level 0
    int32_t m_nPvrDataOffset = 0;  // level 0 within m_pData

private:
    int LoadRGBA(LZMAFile* reader, bool keepData);
    int LoadRGBA_4444(LZMAFile* reader);
    int LoadPVRTC(LZMAFile* reader, bool keepData);
    int ReadPayload(LZMAFile* reader, int32_t expectedBytes);
    int MakeName();
    void ScanAlpha();
    int CheckPvrHeader();
    void ChoosePvrtcFormat();
    void SetPvrtcFilters();
    void MakePvrtcRecolour();
    void UploadPvrtcLevels();
    void UploadRGBALevel0() const;
};

// Whether an entry's format code (without the alpha bit) is one of the two PVRTC codes.
bool IsPvrtcFormat(int32_t format);
