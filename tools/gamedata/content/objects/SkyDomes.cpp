#include "content/objects/SkyDomes.h"

#include <cmath>
#include <cstdio>

#include "content/objects/ModelBuilder.h"
#include "content/textures/Scenery.h"
#include "ids/Cities.h"
#include "ids/ObjectIds.h"
#include "ids/ShaderIds.h"

namespace {

constexpr float k_Pi = 3.14159265f;
constexpr float k_DomeRadius = 19000.0f;  // inside the far clip wherever the camera stands in it
constexpr float k_SkirtDepth = 3000.0f;   // below the horizon, where the ground hides the sky's edge
constexpr int k_Segments = 16;
constexpr int k_Rings = 6;
constexpr float k_SkyWraps = 2.0f;  // the sky picture goes round twice

struct Dome {
    uint16_t id;
    int skyOfCity;       // whose painted sky it shows
    int16_t reflection;  // the shader of its wet-road copy
};

// Day domes mirror blended; the night and storm skies, mostly dark with bright lights, add.
constexpr Dome k_Domes[] = {
    {990, 9, SHADER_REFLECTION_BLEND},   // glass-tower skyline haze (Midtown)
    {991, 10, SHADER_REFLECTION_BLEND},  // countryside (Vineyard Hills)
    {992, 11, SHADER_REFLECTION_ADD},    // storm (Midnight Loop)
    {993, 3, SHADER_REFLECTION_BLEND},   // desert (Canyon Run)
    {994, 8, SHADER_REFLECTION_BLEND},   // fog (Fjordholm)
    {995, 4, SHADER_REFLECTION_BLEND},   // snow (Alpine Pass)
    {996, 5, SHADER_REFLECTION_BLEND},   // overcast (Riverside)
    {997, 7, SHADER_REFLECTION_BLEND},   // dusk (Sunset Strip)
    {998, 2, SHADER_REFLECTION_ADD},     // night (Neon Bay)
    {999, 0, SHADER_REFLECTION_BLEND},   // the default day (Harborline)
};

// The cities' domes, by city index.
constexpr uint16_t k_CityDome[] = {999, 996, 998, 993, 995, 996, 996, 997, 994, 990, 991, 992};
static_assert(sizeof(k_CityDome) / sizeof(k_CityDome[0]) == k_CityCount, "a dome for every city");

Vec3 OnDome(int segment, int ring) {
    const float a = 2.0f * k_Pi * static_cast<float>(segment) / k_Segments;
    const float e = 0.5f * k_Pi * static_cast<float>(ring) / k_Rings;
    return {k_DomeRadius * std::cos(e) * std::cos(a), k_DomeRadius * std::cos(e) * std::sin(a),
            k_DomeRadius * std::sin(e)};
}

// The hemisphere seen from inside (its faces turn inwards) and the skirt, into the open group.
void Hemisphere(ModelBuilder& b) {
    const Tint white;
    for (int s = 0; s < k_Segments; ++s) {
        const float u0 = k_SkyWraps * static_cast<float>(s) / k_Segments;
        const float u1 = k_SkyWraps * static_cast<float>(s + 1) / k_Segments;
        for (int r = 0; r < k_Rings; ++r) {
            const float v0 = static_cast<float>(r) / k_Rings;
            const float v1 = static_cast<float>(r + 1) / k_Rings;
            b.Quad(OnDome(s + 1, r), OnDome(s, r), OnDome(s, r + 1), OnDome(s + 1, r + 1), white, {u0, v0, u1, v1});
        }
        const Vec3 a = OnDome(s, 0);
        const Vec3 c = OnDome(s + 1, 0);
        b.Quad(Vec3{c.x, c.y, -k_SkirtDepth}, Vec3{a.x, a.y, -k_SkirtDepth}, a, c, white, {u0, 0.0f, u1, 0.02f});
    }
}

bool DomeObject(const Dome& d, ObjectRecord& out) {
    ModelBuilder b(98, 1);
    b.SetPivot(0, "", -1, -1, {});
    b.BeginMesh(0, "", 0);
    const int16_t sky = static_cast<int16_t>(CityTexture(d.skyOfCity, CITY_TEX_SKY));
    b.BeginGroup(GroupLook{SHADER_DEFAULT, {sky}});
    Hemisphere(b);
    b.BeginGroup(GroupLook{d.reflection, {sky}});
    Hemisphere(b);
    if (!b.AddAnimation(1, {})) return false;
    out.id = d.id;
    return b.Write(out.bytes);
}

}  // namespace

uint16_t SkyDomeOfCity(int city) { return city >= 0 && city < k_CityCount ? k_CityDome[city] : k_ObjSkyDomeDefault; }

bool SkyDomeObjects(std::vector<ObjectRecord>& out) {
    for (const Dome& d : k_Domes) {
        ObjectRecord record;
        if (!DomeObject(d, record)) {
            std::fprintf(stderr, "sky dome %d does not fit\n", d.id);
            return false;
        }
        out.push_back(std::move(record));
    }
    return true;
}
