// Shaders: fixed-function render-state presets (depth, blending, alpha test, culling, a constant colour,
// lighting with a material, and texture stages with their combiners), loaded once at start-up from
// "shaderSettings.bar" into the ShaderMgr that Lib3D owns. Drawing code selects one by id with SetShader; the
// state goes out through Lib3D's cached setters, so a preset costs only what differs from the one before.
#pragma once

#include <GLES/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CMatrix;
class Lib3D;
class LZMAFile;

// Four colour components, each 0-1.
using ColorF = std::array<float, 4>;

// A lighting material. The face is kept as the file gives it; OpenGL ES takes one material for both faces,
// so it is always applied to both.
struct Material {
    uint16_t face = GL_FRONT;
    ColorF ambient{};
    ColorF diffuse{};
    ColorF specular{};
    ColorF emission{};
    uint8_t shininess = 0;
};

// One texture stage: its environment mode and, for GL_COMBINE, the combiner.
struct TexEnvCombine {
    static constexpr uint8_t k_StageOff = 255;  // a texture-map index that switches the stage off

    int32_t mode = GL_MODULATE;
    int32_t combineRgb = GL_MODULATE;
    int32_t combineAlpha = GL_MODULATE;
    std::array<int32_t, 3> srcRgb{GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT};
    std::array<int32_t, 3> srcAlpha{GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT};
    std::array<int32_t, 3> operandRgb{GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA};
    std::array<int32_t, 3> operandAlpha{GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_ALPHA};
    float rgbScale = 1.0f;
    float alphaScale = 1.0f;
    uint8_t hasConstant = 0;
    ColorF constant{};
    uint8_t texMap = 0;    // which of the mesh group's textures the stage takes
    uint8_t texCoord = 0;  // which texture-coordinate set

    // Sends the stage to texture unit `unit`: its mode, the combine functions with the RGB sources and
    // operands, and its constant colour. The alpha sources and operands and the two scales are kept but not
    // sent: OpenGL keeps its defaults for them, which are the stage's own defaults too.
    void Apply(Lib3D& lib, int unit) const;

    // Setters offered to code that builds a stage; nothing in the game calls them.
    void ColorOp(int32_t combine, int32_t src0, int32_t op0, int32_t src1, int32_t op1, int32_t src2, int32_t op2,
                 float scale);
    void AlphaOp(int32_t combine, int32_t src0, int32_t op0, int32_t src1, int32_t op1, int32_t src2, int32_t op2,
                 float scale);
    void ColorConstant(float r, float g, float b, float a);
};

class Shader {
public:
    // Reads one record; 0, or −1 when the file ends inside it or it has more stages than texture units.
    int Load(LZMAFile* file, int id);

    // Applies the preset: depth, blending and alpha test, the colour, culling, lighting, then each stage.
    void Set(Lib3D& lib);

    // The material's colours and shininess, to both faces; Lib3D's material cache follows.
    static void SetMaterial(Lib3D& lib, const Material* m);

    int GetTexMapNum() const { return m_nStages; }
    // The stage's texture-map index, at most n − 1; n − 1 when there is no such stage.
    int GetTexMap(int stage, int n) const;
    // The stage's texture-coordinate set; −1 when there is no such stage or the set is not below n.
    int GetTexCoord(int stage, int n) const;

    // Offered to the renderer's callers; they do nothing.
    void SetPaletteMtx(int, const CMatrix*) {}
    void ForceAdditive(bool) {}

    const TexEnvCombine* Stage(int stage) const;  // null when there is no such stage

    // The tint of every shader that has neither its own colour nor vertex colours; 1.0 each is none. The race
    // scene and the garage write them when they colour a car.
    static float staticForcedR;
    static float staticForcedG;
    static float staticForcedB;
    static float staticForcedA;

    // --- The record. The race scene, the garage and the object renderers read these and write a few. -------
    int32_t m_nId = 0;           // written when the shader is made current
    uint16_t m_culling = 0;      // 0 none, 1 front, 2 back, 3 both, as Lib3D::SetCulling takes it
    uint8_t m_vertexColors = 0;  // non-zero: meshes drawn with it carry a colour a vertex
    uint8_t m_hasColor = 0;
    ColorF m_color{};  // the shader's own colour; the race scene fades the reflections' alpha
    int32_t m_depthTest = 0;
    int32_t m_depthFunc = GL_LEQUAL;
    int32_t m_depthMask = 0;
    int32_t m_alphaFunc = GL_ALWAYS;
    int32_t m_alphaRef = 0;   // its low byte is the reference, 0-255
    int32_t m_blendMode = 0;  // 0 off, 1 on
    int32_t m_blendSrc = GL_ONE;
    int32_t m_blendDst = GL_ZERO;
    int32_t m_nLighting = 0;                // the race scene switches it for the car-paint shaders
    std::unique_ptr<Material> m_pMaterial;  // null without one; the race scene writes the car paint's colours
    uint8_t m_nStages = 0;                  // stages applied; the garage lowers it to 1 to draw a car dull
    std::vector<TexEnvCombine> m_stages;    // the stages of the file; m_nStages never reaches beyond them
    uint8_t m_bLightingSuppressed = 0;      // non-zero keeps lighting off (the menus' car view)

private:
    void ApplyColor(Lib3D& lib) const;
    void ApplyLighting(Lib3D& lib) const;
    void ApplyStages(Lib3D& lib) const;
    int AppliedStages() const;
};

// The shader presets of "shaderSettings.bar" and the one that is current.
class ShaderMgr {
public:
    explicit ShaderMgr(Lib3D& lib) : m_lib(lib) {}
    ShaderMgr(const ShaderMgr&) = delete;
    ShaderMgr& operator=(const ShaderMgr&) = delete;

    // LoadShaders; 0, or −1 when it failed.
    int InitShaders();
    // Reads every record of "shaderSettings.bar": 0; −1 when the file is missing, −2 when its count does not
    // fit the file or the game's ids, or a record is cut short. A failure prints one line naming the file.
    int LoadShaders();

    // The record of an id; an id outside the file gives the record of ValidateShader(id). Null before a load.
    Shader* GetShader(int id);
    // id when 0 ≤ id < the count, else the fallback shader 2. Ids that come from data pass through it.
    int ValidateShader(int id) const;
    // Makes the shader current and applies it; nothing when it is current already, even if the state was changed
    // behind it meanwhile. Goes through ValidateShader; nothing before a load.
    void SetShader(int id);

    int GetShaderCount() const { return m_nShaders; }
    int GetCurrentShaderId() const { return m_nCurrentId; }
    Shader* GetCurrentShader() const { return m_pCurrent; }

    // Offered to the renderer's callers; they do nothing.
    int PrepareShaders() { return 0; }
    void ClearShader() {}
    void SetTexGens() {}
    void ClearTexGens() {}

private:
    Lib3D& m_lib;
    std::vector<Shader> m_shaders;
    int32_t m_nShaders = 0;
    int32_t m_nCurrentId = -1;
    Shader* m_pCurrent = nullptr;
};
