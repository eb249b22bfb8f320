// Sprite: one atlas texture cut into modules (rectangles), composed into frames of placed modules (frame
// modules) and sequenced into animations of timed frames. Every 2D picture of the menus and the HUD is a sprite,
// and so is every bitmap font: frame 0 of a font lists one frame module a glyph. Sprites are loaded from the
// sprite pack of a package (library 8) by the SpriteManager and painted through the renderer's 2D batcher.
//
// Sections follow the source files: Sprite.cpp (life and the loader), Sprite_Geometry.cpp (sizes and
// rectangles), Sprite_Paint.cpp (modules, frames, animation frames), Sprite_Anim.cpp (the 40 animation slots
// shared by every sprite), Font_Maps.cpp (characters to glyphs, glyph metrics), Font_Measure.cpp, Font_Wrap.cpp
// and Font_Draw.cpp (measuring, wrapping and drawing text).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class LZMAFile;
class Lib3D;

// --- Record layout and codes ------------------------------------------------------------------------------------

// Paint flags: the word every paint call takes. Bits 16-23 are a transparency byte (vertex alpha 255 − it).
constexpr uint32_t k_PaintFlipX = 0x1;
constexpr uint32_t k_PaintFlipY = 0x2;
constexpr uint32_t k_PaintRotate = 0x4;          // a quarter turn; the flips then only move offsets
constexpr uint32_t k_PaintTransformMask = 0xf;   // what a record's own flags add (XOR) to the caller's
constexpr uint32_t k_PaintAFrameOffsets = 0x20;  // add the animation frame's own offsets
constexpr int k_PaintTransparencyShift = 16;

// Frame-module flags beyond the transform: the index names a frame; bits 6-7 hold bits 8-9 of the index.
constexpr uint8_t k_FModuleNamesFrame = 0x10;
constexpr int k_RecordIndexHighShift = 6;
constexpr uint8_t k_RecordIndexHighBits = 0x3;

// Anchor flags of the text functions.
constexpr int k_AnchorHCenter = 0x1;
constexpr int k_AnchorRight = 0x2;
constexpr int k_AnchorVCenter = 0x10;
constexpr int k_AnchorBottom = 0x20;

// A frame may place other frames, which may place frames in turn; deeper than this is refused at load, and
// a frame that leads back to itself always is.
constexpr int k_MaxFrameNesting = 4;

// loadSprite results besides 0.
constexpr int k_SpriteErrNoModules = -1;
constexpr int k_SpriteErrFModules = -2;  // the frame-module array could not be allocated
constexpr int k_SpriteErrFrameCounts = -3;
constexpr int k_SpriteErrFrameFirsts = -4;
constexpr int k_SpriteErrAFrames = -6;
constexpr int k_SpriteErrAnimCounts = -7;
constexpr int k_SpriteErrAnimFirsts = -8;
constexpr int k_SpriteErrModuleSizes = -13;  // the module arrays could not be allocated
constexpr int k_SpriteErrBadIndex = -14;     // a record names a module, frame or record that is not there
constexpr int k_SpriteErrFrameLoop = -15;    // a frame places itself, directly or through other frames
constexpr int k_SpriteErrTooDeep = -16;      // frames nested deeper than k_MaxFrameNesting

constexpr int k_AnimationSlots = 40;
constexpr int k_ColorWhite = -1;  // 0xFFFFFFFF

// One placed module (or frame) of a frame: 6 bytes in the file.
struct SpriteFModule {
    uint8_t indexLow = 0;
    int16_t ox = 0;
    int16_t oy = 0;
    uint8_t flags = 0;

    int Index() const { return indexLow | ((flags >> k_RecordIndexHighShift) & k_RecordIndexHighBits) << 8; }
    bool NamesFrame() const { return (flags & k_FModuleNamesFrame) != 0; }
};

// One timed frame of an animation: 7 bytes in the file; ticks are frames of the 40-ms loop.
struct SpriteAFrame {
    uint8_t frameLow = 0;
    uint8_t ticks = 0;
    int16_t ox = 0;
    int16_t oy = 0;
    uint8_t flags = 0;

    int Frame() const { return frameLow | ((flags >> k_RecordIndexHighShift) & k_RecordIndexHighBits) << 8; }
};

// How a 16-bit text is read: each unit whole, or only its low byte (the Latin fonts' 8-bit world).
enum class TextReading : uint8_t { LowBytes, FullUnits };

class Sprite {
public:
    // --- Sprite.cpp: life and the loader ----------------------------------------------------------------------
    Sprite();
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Reads one sprite record; 0, or a k_SpriteErr code with nothing kept. Every index inside the record is
    // checked: frame modules name existing modules or frames, frames and animations name existing records,
    // and frames neither loop back to themselves nor nest deeper than k_MaxFrameNesting.
    int loadSprite(LZMAFile* reader, int spriteIndex, int atlasWidth, int atlasHeight, int package);
    void FreeSprite();

    // --- Sprite_Geometry.cpp: sizes and rectangles, in pixels -------------------------------------------------
    // Indices come from the sprite's own data; they are not checked here.
    int getModuleW(int m) const { return m_moduleW[m]; }
    int getModuleH(int m) const { return m_moduleH[m]; }
    void GetModuleRect(int* rect, int m, int x, int y, int flags) const;  // {x, y, x + w, y + h}
    int GetFrameModuleX(int f, int i) const { return FModuleOf(f, i).ox; }
    int GetFrameModuleY(int f, int i) const { return FModuleOf(f, i).oy; }
    int GetFrameModuleWidth(int f, int i) const;
    int GetFrameModuleHeight(int f, int i) const;
    void GetFModuleRect(int* rect, int f, int i) const;  // {ox, oy, ox + w, oy + h}
    // The bounding rectangle {x0, y0, x1, y1} of frame f placed at (x, y) with the flip bits of flags.
    void ComputeFrameRect(int* rect, int f, int x, int y, unsigned flags, int ox, int oy) const;
    void ComputeFrameSize(int f, int& w, int& h) const;
    // Offsets of animation frame k of animation a as unsigned 16-bit values (−3 reads 65533).
    int GetAFrameX(int a, int k) const;
    int GetAFrameY(int a, int k) const;
    int GetAFrameWidth(int a, int k) const;
    int GetAFrameHeight(int a, int k) const;
    void ComputeAFrameRect(int* rect, int a, int k, int x, int y, int = 0, int = 0, int = 0) const;
    void SetModuleSpacing(int n) { m_glyphSpacing = n; }

    int GetModuleCount() const { return m_nModules; }
    int GetFrameCount() const { return m_nFrames; }
    int GetFModuleCount() const { return m_nFModules; }
    int GetAnimationCount() const { return m_nAnims; }
    int GetAFrameCount() const { return m_nAFrames; }
    int GetFrameFModuleCount(int f) const { return m_frameCount[f]; }
    // uL, vT, du, dv of module m: the atlas is addressed bottom-up, so vT is the top edge and vT − dv the bottom.
    std::array<float, 4> GetModuleUV(int m) const { return {m_uL[m], m_vT[m], m_du[m], m_dv[m]}; }

    // --- Sprite_Paint.cpp: painting through the 2D batcher ----------------------------------------------------
    void PaintModule(int m, int x, int y, int w, int h, unsigned flags);  // w and h are not used
    void PaintStretchedModule(int m, int x, int y, float sx, float sy, unsigned flags, int ox, int oy);
    void PaintFModule(int f, int i, int x, int y, unsigned flags);
    void PaintFrame(int f, int x, int y, unsigned flags, int = 0);  // nothing for f < 0
    void PaintScaledFModule(int f, int i, int x, int y, unsigned flags, float s);
    void PaintScaledFrame(int f, int x, int y, unsigned flags, float s, int = 0);
    void PaintAFrame(int a, int k, int x, int y, unsigned flags, int ox, int oy);
    void PaintModuleSkewed(int m, const int16_t* corners, unsigned flags);  // eight int16: x, y of four corners
    void PaintRotatedModule(int m, int x, int y, float angle);              // radians, about its centre
    void PaintRotatedModuleAtPivot(int m, int x, int y, int px, int py, float angle);

    // --- Sprite_Anim.cpp: the animation slots ---------------------------------------------------------------
    // Slots 0-39 are shared by every sprite; a slot is meaningful only with the sprite that started it. Calls
    // on other slots do nothing and answer −1 (or "done").
    static void SetCurrentAnimation(int s, int a, int plays);     // repeats left plays − 1, as a byte (0 → 255)
    static void SetCurrentAnimation(int s, int a, bool loop);     // 255 repeats or none
    static void ChangeCurrentAnimation(int s, int a, bool loop);  // only the repeats when a already plays
    static void ChangeCurrentAnimation(int s, int a, int plays);
    int PaintCurrentAnimation(int s, int x, int y, unsigned flags);  // the frame index, −1 without animation
    int UpdateAnimation(int s);                                      // one tick
    int PaintAndUpdateCurrentAnimation(int s, int x, int y, unsigned flags);
    bool IsAnimationDone(int s) const;
    static int GetCurrentAnimation(int s);
    static int GetCurrentAnimationFrame(int s);
    int GetCurrentAnimationFrameId(int s) const;  // frame index of the animation frame shown
    int GetAnimationLength(int a) const;          // sum of its ticks
    int GetCurrentAnimationPos(int s) const;      // ticks elapsed in the animation
    void FillCurveWithFModules(int f, int* xs, int* ys, int count) const;
    static int computeCorection(float a, float b, float s);  // int((a + b)·s) − int(a·s) − int(b·s)

    // --- Font_Maps.cpp: characters to glyphs, glyph metrics -------------------------------------------------
    int GetModuleByChar(int ch) const;
    // With s the glyph spacing and F0 the first record of frame 0: s + ox(F0) + w(module of the glyph) −
    // ox(the glyph's record); the 8-bit texts take the low byte of the module width.
    int GlyphAdvance(int glyph, bool lowByteWidth = false) const;
    int SpaceAdvance() const;      // s + w(module 0) + ox(F0)
    int LineHeight() const;        // h(module 0) + line spacing
    int FirstGlyphOffset() const;  // ox(F0)
    bool HasGlyph(int glyph) const;
    static void InitFrCharMaps();
    bool FontHasCharacter(int ch) const;
    void FillUsedChars(uint32_t* bits, const char* text) const;
    static int GetMapChar(int i);
    static bool IsCharacterSupported(int ch);

    // --- Font_Measure.cpp: sizes of texts --------------------------------------------------------------------
    // Width and height of characters first..last (inclusive, clamped); either out-pointer may be null.
    void GetStringSize(const unsigned short* text, int* w, int* h, int first, int last) const;
    void GetStringSize(const unsigned short* text, int* w, int* h) const;
    void GetStringSize(int id, int* w, int* h) const;
    void GetStringSize(int id, int* w, int* h, int first, int last) const;
    void GetStringSize(const char* text, int* w, int* h, int first, int last) const;
    void GetStringSize(const char* text, int* w, int* h) const;

    // --- Font_Wrap.cpp: wrapped text -------------------------------------------------------------------------
    // Fills array (capacity int16 entries; lines that do not fit are dropped): entry 0 the line count L, then
    // for line j = 1..L its end index (exclusive) at 2j − 1 and its width at 2j. The text is read as the
    // current language asks (whole units in language 5).
    void WrapText(const unsigned short* text, int16_t* array, int capacity, int maxWidth) const;
    void WrapTextAs(const unsigned short* text, int16_t* array, int capacity, int maxWidth, TextReading r) const;
    // Lines firstLine .. firstLine + lineCount − 1 (−1: to the last); colour codes carry from line to line.
    void DrawWrap(const unsigned short* text, const int16_t* array, int x, int y, int firstLine, int lineCount,
                  int anchor, unsigned flags);
    void DrawWrapAs(const unsigned short* text, const int16_t* array, int x, int y, int firstLine, int lineCount,
                    int anchor, unsigned flags, TextReading r);
    // Characters start .. end − 1, anchored by the size of start .. end; keeps the colour the codes reached.
    void DrawSubString(const unsigned short* text, int x, int y, int anchor, int start, int end, unsigned flags);
    void DrawSubStringAs(const unsigned short* text, int x, int y, int anchor, int start, int end, unsigned flags,
                         TextReading r);
    void GetWrapTextSize(const unsigned short* text, const int16_t* array, int firstLine, int lineCount, int* w,
                         int* h) const;
    // How the current language reads wrapped text.
    static TextReading WrapReading();
    // 8-bit forms, read byte by byte with the rules of the 8-bit strings: glyphs straight from the Latin map,
    // the low byte of module widths, codes 0-5 and 255 without width, '\\' skipped, and '^' no forced break (the
    // wrap measures it as its own glyph, drawing shows '-'); only the orange code (2) and 255 change the colour;
    // a space advances wherever it stands.
    void WrapText(const char* text, int16_t* array, int capacity, int maxWidth) const;
    void DrawWrap(const char* text, const int16_t* array, int x, int y, int firstLine, int lineCount, int anchor,
                  unsigned flags);
    void DrawSubString(const char* text, int x, int y, int anchor, int start, int end, unsigned flags);
    // Wraps into a k_WrappedPageEntries array (up to 19 lines) and draws every line with paint flags 0.
    void DrawWrappedPage(const char* text, int x, int y, int maxWidth, int anchor);
    static constexpr int k_WrappedPageEntries = 40;

    // --- Font_Draw.cpp: strings and pages ------------------------------------------------------------------
    void DrawString(const unsigned short* text, int x, int y, int anchor, int first, int last, unsigned flags);
    void DrawString(const unsigned short* text, int x, int y, int anchor, unsigned flags);
    void DrawString(int id, int x, int y, int anchor, unsigned flags);
    void DrawString(int id, int x, int y, int anchor, int first, int last, unsigned flags);  // flags not used
    void DrawPage(const unsigned short* text, int x, int y, int anchor, unsigned flags);
    void DrawPage(int id, int x, int y, int anchor, unsigned flags);
    void DrawString(const char* text, int x, int y, int anchor, int first, int last, unsigned flags);
    void DrawString(const char* text, int x, int y, int anchor, unsigned flags);
    void DrawPage(const char* text, int x, int y, int anchor, unsigned flags);

    // --- Data -------------------------------------------------------------------------------------------------
    // Font settings; callers of other subsystems set them before drawing.
    int32_t m_color = k_ColorWhite;       // 0xAARRGGBB: the vertex colour of painted modules
    int32_t m_savedColor = k_ColorWhite;  // what colour code 255 restores
    uint8_t m_upperCase = 1;              // lower-case letters drawn with the upper-case glyphs
    int32_t m_lineSpacing = 0;            // extra pixels between lines
    int32_t m_glyphSpacing = 0;           // extra pixels after every glyph and space
    uint8_t m_wideFont = 0;               // glyphs in the wide-character list; texts read as whole units

    uint8_t m_subTexture = 0;
    int32_t m_package = 0;
    int32_t m_spriteIndex = 0;  // draws from texture id m_spriteIndex + 1
    Lib3D* m_pLib = nullptr;
    int32_t m_atlasWidth = 0;
    int32_t m_atlasHeight = 0;

private:
    const SpriteFModule& FModuleOf(int f, int i) const { return m_fmodules[m_frameFirst[f] + i]; }
    int ModuleOfGlyph(int glyph) const;
    int ReadModules(LZMAFile& reader);
    int ReadFModules(LZMAFile& reader);
    int ReadFrames(LZMAFile& reader);
    int ReadAFrames(LZMAFile& reader);
    int ReadAnimations(LZMAFile& reader);
    int CheckIndices() const;
    int CheckNesting() const;
    bool ValidModule(int m) const { return m >= 0 && m < m_nModules; }
    // The wrapped-text bodies shared by the 16-bit (unsigned short) and 8-bit (char) forms; Font_Wrap.cpp.
    template <typename Char>
    void WrapTextOf(const Char* text, int16_t* array, int capacity, int maxWidth, TextReading r) const;
    template <typename Char>
    void DrawWrapOf(const Char* text, const int16_t* array, int x, int y, int firstLine, int lineCount, int anchor,
                    unsigned flags, TextReading r);
    template <typename Char>
    void DrawSubStringOf(const Char* text, int x, int y, int anchor, int start, int end, unsigned flags, TextReading r);

    int32_t m_nModules = 0;
    std::unique_ptr<uint16_t[]> m_moduleW;
    std::unique_ptr<uint16_t[]> m_moduleH;
    std::unique_ptr<float[]> m_uL;
    std::unique_ptr<float[]> m_vT;
    std::unique_ptr<float[]> m_du;
    std::unique_ptr<float[]> m_dv;
    int32_t m_nFrames = 0;
    std::unique_ptr<uint8_t[]> m_frameCount;
    std::unique_ptr<uint16_t[]> m_frameFirst;
    int32_t m_nFModules = 0;
    std::unique_ptr<SpriteFModule[]> m_fmodules;
    int32_t m_nAnims = 0;
    std::unique_ptr<uint8_t[]> m_animCount;
    std::unique_ptr<uint16_t[]> m_animFirst;
    int32_t m_nAFrames = 0;
    std::unique_ptr<SpriteAFrame[]> m_aframes;
};
