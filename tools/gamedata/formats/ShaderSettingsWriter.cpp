/*
 * Writes shader presets as a packed stream of records. WriteShaderSettings checks each record's
 * stage count and passes it to Record, which calls Material and Stage for the nested parts.
 * Optional parts are a presence byte followed by data only when present, so records vary in length
 * and a reader has to walk them in order.
 */
#include "formats/ShaderSettingsWriter.h"

#include <cstdio>

#include "ids/ShaderIds.h"

namespace {

void Color(ByteWriter& w, const Rgba8& c) {
    for (uint8_t v : c) w.U8(v);
}

void OptionalColor(ByteWriter& w, const std::optional<Rgba8>& c) {
    // An absent colour costs one byte, a present one five.
    w.U8(c ? 1 : 0);
    if (c) Color(w, *c);
}

void Material(ByteWriter& w, const std::optional<ShaderFileMaterial>& m) {
    w.U8(m ? 1 : 0);
    if (!m) return;
    w.U8(m->face);
    w.U8(m->shininess);
    for (const Rgba8* c : {&m->ambient, &m->diffuse, &m->specular, &m->emission}) Color(w, *c);
}

void Stage(ByteWriter& w, const ShaderFileStage& s) {
    w.I32(s.mode);
    w.U8(s.texMap);
    w.U8(s.texCoord);
    // The combiner adds 14 int32 words, 56 bytes. Without a constant colour a stage thus takes 65
    // bytes with GL_COMBINE and 9 with another mode.
    if (s.mode == GL_COMBINE) {
        w.I32(s.combineRgb);
        w.I32(s.combineAlpha);
        for (const std::array<int32_t, 3>* group : {&s.srcRgb, &s.operandRgb, &s.srcAlpha, &s.operandAlpha})
            for (int32_t v : *group) w.I32(v);
    }
    w.I8(s.rgbScale);
    w.I8(s.alphaScale);
    OptionalColor(w, s.constant);
}

void Record(ByteWriter& w, const ShaderFileRecord& r) {
    w.U8(r.culling);
    w.U8(r.vertexColors);
    OptionalColor(w, r.color);
    // The count stands here, well ahead of the stages themselves, which come last in the record.
    w.U8(static_cast<uint8_t>(r.stages.size()));
    for (int32_t v :
         {r.depthTest, r.depthFunc, r.depthMask, r.alphaFunc, r.alphaRef, r.blendMode, r.blendSrc, r.blendDst})
        w.I32(v);
    w.U8(r.lighting);
    Material(w, r.material);
    for (const ShaderFileStage& s : r.stages) Stage(w, s);
}

}  // namespace

bool WriteShaderSettings(const std::vector<ShaderFileRecord>& records, Bytes& out) {
    ByteWriter w;
    w.I32(static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        // Checked before Record narrows the count to a byte. An error part way drops the local
        // writer and leaves the output untouched.
        if (records[i].stages.size() > static_cast<size_t>(k_MaxShaderStages)) {
            std::fprintf(stderr, "shaderSettings.bar: record %zu has %zu stages, more than %d\n", i,
                         records[i].stages.size(), k_MaxShaderStages);
            return false;
        }
        Record(w, records[i]);
    }
    out = w.Take();
    return true;
}
