// The shader records: reading "shaderSettings.bar" field by field, and applying a record through Lib3D's cached
// setters in a fixed order (depth, blending and alpha test; colour; culling; lighting; stages).
#include "Lib3D/render/Shader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Lib3D/render/Lib3D.h"
#include "core/LittleEndian.h"
#include "ids/PackageLibs.h"
#include "ids/ShaderIds.h"
#include "io/FileReader.h"
#include "io/LZMAFile.h"

// Turns a packed settings file into an array of render-state records and puts one of them at a
// time into OpenGL. ShaderMgr::LoadShaders checks the count, then has each Shader read itself
// through a FieldReader; the read position lives in the LZMAFile, so records must be read strictly
// in order. After that SetShader maps an id to a record and, unless that record is already
// current, Shader::Set sends it out. m_pCurrent points into m_shaders, so the two must change
// together. The class-wide tint is read while a shader is being applied, so a new value shows only
// at the next apply.
float Shader::staticForcedR = 1.0f;
float Shader::staticForcedG = 1.0f;
float Shader::staticForcedB = 1.0f;
float Shader::staticForcedA = 1.0f;

namespace {

// A stored byte of 128 becomes about 0.502, and ToByte brings it back to 128.
constexpr float k_ByteToUnit = 1.0f / 255.0f;
constexpr float k_UnitToByte = 255.0f;
constexpr int32_t k_AlphaRefMask = 0xff;
constexpr float k_MaxShininess = 128.0f;  // OpenGL refuses a larger exponent

// Load results of one record.
constexpr int k_RecordCutShort = -1;
// Kept apart from the cut-short result so that RecordsRead can word its report by cause.
constexpr int k_RecordTooManyStages = -2;

// LoadShaders results.
constexpr int k_ShadersMissing = -1;
constexpr int k_ShadersBad = -2;

// The smallest record: culling, vertex colours, has colour, stage count, eight int32 states, lighting and
// has material, with no colour, material or stage. It bounds the count a file of a given size can hold.
constexpr int k_MinRecordBytes = 4 + 8 * 4 + 2;
// The int32 record count at the head of the file, which CountFits takes off before dividing by the
// record size.
constexpr int k_CountBytes = 4;

// ApplyStages uses the stage index as the unit offset from GL_TEXTURE0, so a stage beyond the last
// unit would have nowhere to go.
static_assert(k_MaxShaderStages <= k_TextureUnits, "every stage has a texture unit");

// The file's material face byte, as an OpenGL face.
struct FaceRule {
    uint8_t stored;
    uint16_t face;
};
constexpr FaceRule k_FaceRules[] = {{2, GL_FRONT_AND_BACK}, {1, GL_BACK}};
constexpr uint16_t k_DefaultFace = GL_FRONT;

// How many RGB arguments a combine function takes; the rest take two.
struct CombineArity {
    int32_t combine;
    int arguments;
};
// Arguments past a function's arity are not sent, so whatever the record holds there has no
// effect.
constexpr CombineArity k_CombineArities[] = {{GL_REPLACE, 1}, {GL_INTERPOLATE, 3}};
constexpr int k_DefaultArguments = 2;

// Little-endian fields that remember whether the file ran out under them (LZMAFile reads zeros past the end).
class FieldReader {
public:
    // Borrows the file and must not outlive it. Several readers can follow one another on the same
    // file, each with its own cut-short flag, because only the file keeps the position.
    explicit FieldReader(LZMAFile* file) : m_pFile(file) {}

    uint8_t U8() {
        uint8_t b = 0;
        Take(&b, 1);
        return b;
    }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    int32_t I32() {
        uint8_t b[4] = {0, 0, 0, 0};
        // The buffer starts at zero, so a reader without a file yields 0 rather than garbage;
        // callers learn of it from CutShort, not from the value.
        Take(b, sizeof b);
        return le::LoadI32(b);
    }
    ColorF Color() {
        ColorF c{};
        for (float& v : c) v = U8() * k_ByteToUnit;
        return c;
    }
    bool CutShort() const { return m_bCutShort; }

private:
    void Take(uint8_t* dst, unsigned n) {
        // The flag is only ever set, never cleared, so a caller may read a whole run of fields and
        // test once at the end.
        if (m_pFile == nullptr || m_pFile->read(dst, n) != n) m_bCutShort = true;
    }

    LZMAFile* m_pFile = nullptr;
    bool m_bCutShort = false;
};

uint16_t FaceOf(uint8_t stored) {
    for (const FaceRule& rule : k_FaceRules) {
        if (rule.stored == stored) return rule.face;
    }
    return k_DefaultFace;
}

int ArgumentsOf(int32_t combine) {
    for (const CombineArity& a : k_CombineArities) {
        if (a.combine == combine) return a.arguments;
    }
    return k_DefaultArguments;
}

// Clamping first keeps the conversion within a byte: 1.7 gives 255, -0.2 gives 0, and 0.5 gives
// 127.5, which lround takes up to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * k_UnitToByte)); }

GXColor ToGXColor(const ColorF& c) { return GXColor{ToByte(c[0]), ToByte(c[1]), ToByte(c[2]), ToByte(c[3])}; }

// Fourteen int32 fields, 56 bytes. All three sources and operands are stored whatever the combine
// function, so the block's size does not depend on it.
void ReadCombiner(FieldReader& in, TexEnvCombine& s) {
    s.combineRgb = in.I32();
    s.combineAlpha = in.I32();
    for (int32_t& v : s.srcRgb) v = in.I32();
    for (int32_t& v : s.operandRgb) v = in.I32();
    for (int32_t& v : s.srcAlpha) v = in.I32();
    for (int32_t& v : s.operandAlpha) v = in.I32();
}

// A stage has no stored length; mode and hasConstant decide it. A plain stage takes 9 bytes,
// GL_COMBINE makes it 65, and a constant colour adds 4. Misreading either field would shift every
// field after it, in this record and the next.
TexEnvCombine ReadStage(FieldReader& in) {
    TexEnvCombine s;
    s.mode = in.I32();
    s.texMap = in.U8();
    s.texCoord = in.U8();
    if (s.mode == GL_COMBINE) ReadCombiner(in, s);
    s.rgbScale = in.I8();
    s.alphaScale = in.I8();
    s.hasConstant = in.U8();
    if (s.hasConstant != 0) s.constant = in.Color();
    return s;
}

// Takes 18 bytes: face, shininess and four colours of four bytes. Shininess stays the raw 0-255
// byte and is limited only when SetMaterial sends it.
std::unique_ptr<Material> ReadMaterial(FieldReader& in) {
    auto m = std::make_unique<Material>();
    m->face = FaceOf(in.U8());
    m->shininess = in.U8();
    m->ambient = in.Color();
    m->diffuse = in.Color();
    m->specular = in.Color();
    m->emission = in.Color();
    return m;
}

}  // namespace

// --- TexEnvCombine -----------------------------------------------------------------------------------------

void TexEnvCombine::Apply(Lib3D& lib, int unit) const {
    // Returning before the unit is selected leaves that unit as it was; ApplyStages relies on this
    // when it decides whether the active unit has moved.
    if (texMap == k_StageOff) return;
    // glTexEnv calls act on the active unit, so the selection has to come before them.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    lib.SetTexEnvMode(unit, mode);
    if (mode == GL_COMBINE) {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, combineRgb);
        // GL_DOT3_RGBA writes its result to alpha as well, so OpenGL ignores the alpha function in
        // that case.
        if (combineRgb != GL_DOT3_RGBA) glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, combineAlpha);
        const int arguments = ArgumentsOf(combineRgb);
        for (int k = 0; k < arguments; ++k) {
            // The source enums are consecutive, as are the operand enums, so adding k reaches
            // argument k. GL_INTERPOLATE sends k = 0 to 2, GL_REPLACE only k = 0.
            glTexEnvi(GL_TEXTURE_ENV, static_cast<GLenum>(GL_SRC0_RGB + k), srcRgb[k]);
            glTexEnvi(GL_TEXTURE_ENV, static_cast<GLenum>(GL_OPERAND0_RGB + k), operandRgb[k]);
        }
    }
    if (hasConstant != 0) glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant.data());
}

void TexEnvCombine::ColorOp(int32_t combine, int32_t src0, int32_t op0, int32_t src1, int32_t op1, int32_t src2,
                            int32_t op2, float scale) {
    combineRgb = combine;
    srcRgb = {src0, src1, src2};
    operandRgb = {op0, op1, op2};
    rgbScale = scale;
}

void TexEnvCombine::AlphaOp(int32_t combine, int32_t src0, int32_t op0, int32_t src1, int32_t op1, int32_t src2,
                            int32_t op2, float scale) {
    combineAlpha = combine;
    srcAlpha = {src0, src1, src2};
    operandAlpha = {op0, op1, op2};
    alphaScale = scale;
}

void TexEnvCombine::ColorConstant(float r, float g, float b, float a) {
    constant = {r, g, b, a};
    hasConstant = 1;
}

// --- Shader: loading -----------------------------------------------------------------------------------------

int Shader::Load(LZMAFile* file, int id) {
    // A fresh reader for each record, so its cut-short flag speaks for this record alone.
    FieldReader in(file);
    m_nId = id;
    m_culling = in.U8();
    m_vertexColors = in.U8();
    m_hasColor = in.U8();
    if (m_hasColor != 0) m_color = in.Color();
    // The count comes well before the stages themselves, which are the last part of the record; it
    // is held until they are reached.
    const uint8_t stages = in.U8();
    m_depthTest = in.I32();
    m_depthFunc = in.I32();
    m_depthMask = in.I32();
    m_alphaFunc = in.I32();
    m_alphaRef = in.I32();
    m_blendMode = in.I32();
    m_blendSrc = in.I32();
    m_blendDst = in.I32();
    m_nLighting = in.U8();
    if (in.U8() != 0) m_pMaterial = ReadMaterial(in);
    // Stored before the limit is checked because RecordsRead prints it when the record is refused.
    m_nStages = stages;
    m_stages.clear();
    m_bLightingSuppressed = 0;
    if (stages > k_MaxShaderStages) return k_RecordTooManyStages;
    // Stops at the first stage that runs out of data instead of filling the rest with zeros.
    for (int i = 0; i < stages && !in.CutShort(); ++i) m_stages.push_back(ReadStage(in));
    return in.CutShort() ? k_RecordCutShort : 0;
}

// --- Shader: applying ----------------------------------------------------------------------------------------

void Shader::Set(Lib3D& lib) {
    lib.SetDepthTest(m_depthTest, m_depthFunc, m_depthMask);
    lib.SetBlending(static_cast<_GXBlendMode>(m_blendMode), m_blendSrc, m_blendDst);
    // Only the low byte counts: 0x180 gives a reference of 0x80.
    lib.SetAlphaTest(m_alphaFunc, static_cast<uint8_t>(m_alphaRef & k_AlphaRefMask));
    ApplyColor(lib);
    lib.SetCulling(m_culling);
    ApplyLighting(lib);
    ApplyStages(lib);
}

// Vertex colours switch the colour array on. A shader's own colour gives way to the renderer's forced colour;
// a shader with neither its own colour nor vertex colours takes the class-wide tint.
void Shader::ApplyColor(Lib3D& lib) const {
    // Set for both cases, so that a shader without vertex colours switches off an array the
    // previous one left on.
    lib.EnableClientStateColorArray(m_vertexColors != 0);
    if (m_hasColor != 0) {
        const RenderSettings& s = lib.m_settings;
        // The forced colour holds 0-255 components, hence the scaling; m_color was scaled when it
        // was read.
        if (s.forcedColorOn != 0) {
            glColor4f(s.forcedColor.r * k_ByteToUnit, s.forcedColor.g * k_ByteToUnit, s.forcedColor.b * k_ByteToUnit,
                      s.forcedColor.a * k_ByteToUnit);
        } else {
            glColor4f(m_color[0], m_color[1], m_color[2], m_color[3]);
        }
    } else if (m_vertexColors == 0) {
        glColor4f(staticForcedR, staticForcedG, staticForcedB, staticForcedA);
    }
}

// The suppression flag wins over m_nLighting. A lit shader without a material sends none, so
// OpenGL keeps the one set last.
void Shader::ApplyLighting(Lib3D& lib) const {
    if (m_nLighting != 0 && m_bLightingSuppressed == 0) {
        lib.EnableLighting(true);
        if (m_pMaterial) SetMaterial(lib, m_pMaterial.get());
    } else {
        lib.EnableLighting(false);
    }
}

// Each stage selects its own unit; afterwards the unit that Lib3D's texture cache holds active is selected
// again, so that its next bind lands where the cache believes.
void Shader::ApplyStages(Lib3D& lib) const {
    const int count = AppliedStages();
    bool unitChanged = false;
    for (int i = 0; i < count; ++i) {
        // The stage index is the unit, so a stage that is off leaves a gap and the later ones do
        // not move down.
        m_stages[i].Apply(lib, i);
        unitChanged = unitChanged || m_stages[i].texMap != TexEnvCombine::k_StageOff;
    }
    if (unitChanged && lib.m_textures.active >= 0) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + lib.m_textures.active));
    }
}

// m_nStages can be written from outside. Lowering it drops the last stages, while the minimum
// keeps a raised value from indexing past m_stages.
int Shader::AppliedStages() const { return std::min<int>(m_nStages, static_cast<int>(m_stages.size())); }

void Shader::SetMaterial(Lib3D& lib, const Material* m) {
    if (m == nullptr) return;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m->ambient.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m->diffuse.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m->specular.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m->emission.data());
    // The stored byte can reach 255; 200, for example, is sent as 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(static_cast<float>(m->shininess), k_MaxShininess));
    // Every entry of the two cached arrays gets the same colour, in bytes. Only ambient and
    // diffuse are recorded here.
    lib.m_materials.ambient.fill(ToGXColor(m->ambient));
    lib.m_materials.diffuse.fill(ToGXColor(m->diffuse));
}

// --- Shader: queries -----------------------------------------------------------------------------------------

const TexEnvCombine* Shader::Stage(int stage) const {
    // Points into m_stages, so it is valid only until the record is loaded again. Stages dropped
    // by a lowered m_nStages give null too.
    return stage >= 0 && stage < AppliedStages() ? &m_stages[stage] : nullptr;
}

int Shader::GetTexMap(int stage, int n) const {
    const TexEnvCombine* s = Stage(stage);
    // With n = 2 a stage asking for map 5 gets 1, the last one; with n = 0 the result is -1, so
    // callers must be ready for it.
    return s != nullptr ? std::min<int>(s->texMap, n - 1) : n - 1;
}

int Shader::GetTexCoord(int stage, int n) const {
    const TexEnvCombine* s = Stage(stage);
    return s != nullptr && s->texCoord < n ? s->texCoord : -1;
}

// --- ShaderMgr -----------------------------------------------------------------------------------------------

namespace {

// Unused arguments are harmless, as snprintf ignores those beyond the format's conversions. A
// longer text is cut at 127 characters.
void ReportBadShaders(const char* reasonFormat, int a, int b = 0, int c = 0) {
    char reason[128];
    std::snprintf(reason, sizeof reason, reasonFormat, a, b, c);
    ReportBadFile(k_ShaderSettingsFile, reason);
}

// The record count: present, not above what the file's bytes can hold, and reaching every id the game names.
bool CountFits(FieldReader& in, int fileSize, int32_t& count) {
    count = in.I32();
    if (in.CutShort()) {
        ReportBadShaders("cut short before the shader count", 0);
        return false;
    }
    // The smallest record takes 38 bytes, so a size of 384 leaves room for 380 / 38 = 10. This
    // runs before LoadShaders sizes its vector, so a corrupt count can't ask for a huge or
    // negative number of records.
    const int32_t room = (fileSize - k_CountBytes) / k_MinRecordBytes;
    if (count < 0 || count > room) {
        ReportBadShaders("shader count %d does not fit the file's %d bytes", count, fileSize);
        return false;
    }
    if (count < k_MinShaderRecords) {
        ReportBadShaders("%d shader records, the game names ids up to %d", count, k_MinShaderRecords - 1);
        return false;
    }
    return true;
}

// A record's id is simply its place in the file. Reading ends at the first failure, since the
// start of the next record is known only once this one has been read in full.
bool RecordsRead(LZMAFile* file, std::vector<Shader>& shaders) {
    for (size_t i = 0; i < shaders.size(); ++i) {
        const int id = static_cast<int>(i);
        const int result = shaders[i].Load(file, id);
        if (result == k_RecordTooManyStages) {
            ReportBadShaders("shader record %d has %d texture stages, more than %d", id, shaders[i].m_nStages,
                             k_MaxShaderStages);
            return false;
        }
        if (result != 0) {
            ReportBadShaders("shader record %d is cut short", id);
            return false;
        }
    }
    return true;
}

}  // namespace

int ShaderMgr::InitShaders() { return LoadShaders() == 0 ? 0 : -1; }

int ShaderMgr::LoadShaders() {
    // Destroys the old records, so pointers taken earlier from GetShader or Stage die here. The
    // current pointer is reset with them, which also makes the next SetShader apply its state in
    // full.
    m_shaders.clear();
    m_nShaders = 0;
    m_nCurrentId = -1;
    m_pCurrent = nullptr;
    std::unique_ptr<LZMAFile> file(LZMAFile::Open(k_ShaderSettingsFile));
    if (!file) {
        ReportMissingFile(k_ShaderSettingsFile);
        return k_ShadersMissing;
    }
    FieldReader in(file.get());
    int32_t count = 0;
    if (!CountFits(in, file->fileSize(), count)) return k_ShadersBad;
    // Records are read into a local vector and moved over only when all have succeeded; after a
    // failure the manager is empty, not half filled.
    std::vector<Shader> shaders(static_cast<size_t>(count));
    if (!RecordsRead(file.get(), shaders)) return k_ShadersBad;
    m_shaders = std::move(shaders);
    m_nShaders = count;
    return 0;
}

Shader* ShaderMgr::GetShader(int id) {
    // Needed because ValidateShader gives the fallback id even when there are no records to index.
    if (m_shaders.empty()) return nullptr;
    return &m_shaders[static_cast<size_t>(ValidateShader(id))];
}

int ShaderMgr::ValidateShader(int id) const { return id >= 0 && id < m_nShaders ? id : k_FallbackShader; }

void ShaderMgr::SetShader(int id) {
    Shader* shader = GetShader(id);
    // Compares records, not ids: with 40 records, ids 999 and 2 both mean record 2, so asking for
    // one after the other applies it once.
    if (shader == nullptr || shader == m_pCurrent) return;
    m_nCurrentId = ValidateShader(id);
    m_pCurrent = shader;
    shader->m_nId = m_nCurrentId;
    shader->Set(m_lib);
}
