#include "content/Shaders.h"

#include <iterator>

namespace {

// Culling values of a record. Meshes wind their front faces clockwise, which the renderer sets up.
constexpr uint8_t k_CullNone = 0;
constexpr uint8_t k_CullBack = 2;

constexpr uint8_t k_CutoutAlpha = 128;      // texels at or below half alpha are dropped
constexpr uint8_t k_PaintBodyWeight = 200;  // car paint: the body's share against the reflection, of 255
constexpr uint8_t k_GlossBodyWeight = 160;  // glossier: more of the reflection
constexpr uint8_t k_ReflectionAlpha = 77;   // 0.3, the reflections' start before the race fades them in
constexpr uint8_t k_MaterialShininess = 40;
constexpr uint8_t k_MaterialBothFaces = 2;

constexpr Rgba8 k_White{255, 255, 255, 255};
constexpr Rgba8 k_SkyReflectionTint{200, 210, 230, 255};
constexpr Rgba8 k_GhostTint{180, 220, 255, 110};
constexpr Rgba8 k_ShadowColor{0, 0, 0, 150};
constexpr Rgba8 k_HeadlightColor{255, 244, 214, 90};
constexpr Rgba8 k_ReflectionColor{255, 255, 255, k_ReflectionAlpha};

// The texture slots and coordinate sets of a group: the second slot and set carry the car's sphere map.
constexpr uint8_t k_BaseTexture = 0;
constexpr uint8_t k_SecondTexture = 1;
constexpr uint8_t k_BaseCoords = 0;
constexpr uint8_t k_SphereCoords = 1;

// --- Building blocks -------------------------------------------------------------------------------------

ShaderFileStage Stage(int32_t mode, uint8_t texMap = k_BaseTexture, uint8_t texCoord = k_BaseCoords) {
    ShaderFileStage s;
    s.mode = mode;
    s.texMap = texMap;
    s.texCoord = texCoord;
    return s;
}

// The sphere-mapped reflection over the lit body: previous × w + reflection × (1 − w), w the constant's alpha.
ShaderFileStage ReflectionMix(uint8_t bodyWeight) {
    ShaderFileStage s = Stage(GL_COMBINE, k_SecondTexture, k_SphereCoords);
    s.combineRgb = GL_INTERPOLATE;
    s.srcRgb = {GL_PREVIOUS, GL_TEXTURE, GL_CONSTANT};
    s.operandRgb = {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA};
    s.constant = Rgba8{255, 255, 255, bodyWeight};
    return s;
}

// The normal map dotted with the current colour, which the object renderer sets to the light's direction.
ShaderFileStage Dot3Bump() {
    ShaderFileStage s = Stage(GL_COMBINE);
    s.combineRgb = GL_DOT3_RGB;
    s.srcRgb = {GL_TEXTURE, GL_PRIMARY_COLOR, GL_CONSTANT};
    return s;
}

ShaderFileMaterial PaintMaterial() {
    ShaderFileMaterial m;
    m.face = k_MaterialBothFaces;
    m.shininess = k_MaterialShininess;
    m.ambient = {150, 150, 150, 255};
    m.diffuse = {230, 230, 230, 255};
    m.specular = {200, 200, 200, 255};
    m.emission = {0, 0, 0, 255};
    return m;
}

// Depth-tested and written, back faces culled, one texture modulated by the tint.
ShaderFileRecord Opaque() {
    ShaderFileRecord r;
    r.culling = k_CullBack;
    r.depthTest = 1;
    r.depthFunc = GL_LEQUAL;
    r.depthMask = 1;
    r.stages = {Stage(GL_MODULATE)};
    return r;
}

// Blended over what is drawn: depth-tested, not written, both faces.
ShaderFileRecord Overlay(int32_t src, int32_t dst) {
    ShaderFileRecord r = Opaque();
    r.culling = k_CullNone;
    r.depthMask = 0;
    r.blendMode = 1;
    r.blendSrc = src;
    r.blendDst = dst;
    return r;
}

ShaderFileRecord Blended() { return Overlay(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
ShaderFileRecord Additive() { return Overlay(GL_SRC_ALPHA, GL_ONE); }

ShaderFileRecord WithVertexColors(ShaderFileRecord r) {
    r.vertexColors = 1;
    return r;
}

ShaderFileRecord WithColor(ShaderFileRecord r, const Rgba8& c) {
    r.color = c;
    return r;
}

ShaderFileRecord Lit(ShaderFileRecord r) {
    r.lighting = 1;
    r.material = PaintMaterial();
    return r;
}

ShaderFileRecord BothFaces(ShaderFileRecord r) {
    r.culling = k_CullNone;
    return r;
}

// The 2D batch: vertex colours, blended, no depth (as the batch's own 2D space sets it).
ShaderFileRecord Flat2D(bool textured) {
    ShaderFileRecord r;
    r.vertexColors = 1;
    r.depthTest = 0;
    r.depthFunc = GL_ALWAYS;
    r.depthMask = 0;
    r.blendMode = 1;
    r.blendSrc = GL_SRC_ALPHA;
    r.blendDst = GL_ONE_MINUS_SRC_ALPHA;
    if (textured) r.stages = {Stage(GL_MODULATE)};
    return r;
}

// --- The named shaders -----------------------------------------------------------------------------------

ShaderFileRecord CarPaint(uint8_t bodyWeight) {
    ShaderFileRecord r = Lit(Opaque());
    r.stages.push_back(ReflectionMix(bodyWeight));
    return r;
}

ShaderFileRecord SkyReflection() {
    ShaderFileRecord r = WithColor(BothFaces(Opaque()), k_SkyReflectionTint);
    r.depthMask = 0;
    return r;
}

ShaderFileRecord WorldCutout() {
    ShaderFileRecord r = BothFaces(Opaque());
    r.alphaFunc = GL_GREATER;
    r.alphaRef = k_CutoutAlpha;
    return r;
}

ShaderFileRecord Dot3Light() {
    ShaderFileRecord r = Opaque();
    r.stages = {Dot3Bump(), Stage(GL_MODULATE, k_SecondTexture)};
    return r;
}

ShaderFileRecord GhostCar() {
    ShaderFileRecord r = WithColor(Blended(), k_GhostTint);
    r.culling = k_CullBack;
    return r;
}

ShaderFileRecord Glass() {
    ShaderFileRecord r = Blended();
    r.culling = k_CullBack;
    return r;
}

// The damage texture, with the decal laid over it by the decal's alpha.
ShaderFileRecord DamageDecal() {
    ShaderFileRecord r = Blended();
    r.stages.push_back(Stage(GL_DECAL, k_SecondTexture));
    return r;
}

struct ShaderRole {
    eSHADER id;
    ShaderFileRecord (*make)();
};

constexpr ShaderRole k_Roles[] = {
    {SHADER_TRAFFIC_BODY, [] { return Opaque(); }},
    {SHADER_DEFAULT, [] { return Opaque(); }},
    {SHADER_WORLD_OPAQUE, [] { return BothFaces(Opaque()); }},
    {SHADER_CAR_PAINT, [] { return CarPaint(k_PaintBodyWeight); }},
    {SHADER_CAR_PAINT_GLOSS, [] { return CarPaint(k_GlossBodyWeight); }},
    {SHADER_2D_UNTEXTURED, [] { return Flat2D(false); }},
    {SHADER_2D_TEXTURED, [] { return Flat2D(true); }},
    {SHADER_SKY_REFLECTION, SkyReflection},
    {SHADER_PARTICLE_BLEND, [] { return WithVertexColors(Blended()); }},
    {SHADER_GHOST_CAR, GhostCar},
    {SHADER_CAR_SHADOW, [] { return WithColor(Blended(), k_ShadowColor); }},
    {SHADER_DOT3_LIGHT, Dot3Light},
    {SHADER_TYRE_MARKS, [] { return WithVertexColors(Blended()); }},
    {SHADER_GLOW_ADD, [] { return WithVertexColors(Additive()); }},
    {SHADER_REFLECTION_BLEND, [] { return WithColor(Blended(), k_ReflectionColor); }},
    {SHADER_PLACE_NUMBERS, Blended},
    {SHADER_WORLD_CUTOUT, WorldCutout},
    {SHADER_REFLECTION_ADD, [] { return WithColor(Additive(), k_ReflectionColor); }},
    {SHADER_HEADLIGHT_BEAMS, [] { return WithColor(Additive(), k_HeadlightColor); }},
    {SHADER_PARTICLE_ADD, [] { return WithVertexColors(Additive()); }},
    {SHADER_RACE_LOW_DETAIL, Opaque},
    {SHADER_RACE_LOW_DETAIL_GLASS, Glass},
    {SHADER_DAMAGE_DECAL, DamageDecal},
    {SHADER_RAIN, [] { return WithVertexColors(Blended()); }},
    {SHADER_DAMAGE, Blended},
    {SHADER_DECAL, Blended},
    {SHADER_MENU_LOW_DETAIL, [] { return Lit(Opaque()); }},
    {SHADER_MENU_LOW_DETAIL_GLASS, [] { return Lit(Glass()); }},
};

// The content names exactly the ids of the shared header, in its order.
constexpr bool RolesMatchTheNamedIds() {
    if (std::size(k_Roles) != std::size(k_NamedShaders)) return false;
    for (size_t i = 0; i < std::size(k_Roles); ++i)
        if (k_Roles[i].id != k_NamedShaders[i]) return false;
    return true;
}
static_assert(RolesMatchTheNamedIds(), "every named shader id has a role here, and nothing else does");

}  // namespace

std::vector<ShaderFileRecord> ShaderRecords() {
    std::vector<ShaderFileRecord> records(k_ShaderRecordCount);
    std::vector<bool> named(k_ShaderRecordCount, false);
    for (const ShaderRole& role : k_Roles) {
        records[static_cast<size_t>(role.id)] = role.make();
        named[static_cast<size_t>(role.id)] = true;
    }
    for (size_t id = 0; id < records.size(); ++id)
        if (!named[id]) records[id] = records[SHADER_DEFAULT];
    return records;
}
