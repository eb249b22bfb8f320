// The scene lights: a record of each kind read field by field, what each kind leaves in OpenGL, and the spot
// light's fall-off curves worked out by hand.
#include <algorithm>
#include <cmath>

#include "Lib3D/render/Light.h"
#include "ShaderFixture.h"
#include "config/CProperty.h"
#include "io/LZMAFile.h"

namespace {

// Checks lights at three stages: as created or loaded from bytes, as left in OpenGL after Enable,
// and as coefficients computed from a curve type. Loaded records go through a real file so that
// the reader's position can be checked too. OpenGL values are read back from the context rather
// than from the call record, which serves only to show that a specular light sends nothing. Each
// test builds its own lights, so light objects carry nothing from one test to another.
class Lights : public ShaderTest {
protected:
    // The caller owns the reader and must check it for null before loading from it.
    std::unique_ptr<LZMAFile> Reader(const std::vector<uint8_t>& bytes) {
        folder.Write("lights.bin", bytes);
        return std::unique_ptr<LZMAFile>(LZMAFile::Open("lights.bin"));
    }
};

std::array<float, 4> LightValue(GLenum light, GLenum what) {
    // The query writes only as many floats as the parameter has, so −7 marks whatever it left
    // alone: after a cut-off query, three of the four stay −7.
    std::array<float, 4> v{-7.0f, -7.0f, -7.0f, -7.0f};
    glGetLightfv(light, what, v.data());
    return v;
}

void ExpectNear(const std::array<float, 4>& got, const std::array<float, 4>& want, int n, const char* what) {
    for (int k = 0; k < n; ++k) {
        // The tolerance grows with the expected size, since large floats are coarser: 0.4 is held
        // to 0.0001, −98300 to 9.83.
        EXPECT_NEAR(got[k], want[k], 1e-4f * std::max(1.0f, std::fabs(want[k]))) << what << " " << k;
    }
}

TEST_F(Lights, TypeBytesMakeTheirKinds) {
    // The last two rows lie just outside the known range on either side and must give null, not a
    // default light.
    const struct {
        int type;
        bool made;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-1, false}};
    for (const auto& c : cases) {
        const std::unique_ptr<Light> light = Light::Create(c.type);
        ASSERT_EQ(light != nullptr, c.made) << c.type;
        if (light) {
            EXPECT_EQ(light->getType(), c.type);
        }
    }
    // Fresh lights are white, omni and spot at the origin, spot and specular looking down −z.
    LightSpot spot;
    EXPECT_EQ(spot.m_color, (GXColor{255, 255, 255, 255}));
    // The fourth component of 1 makes this a point in OpenGL; 0 would make it a direction.
    EXPECT_EQ(spot.m_pos, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(spot.m_dir, (LightVec3{0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(LightSpecular().m_dir, (LightVec3{0.0f, 0.0f, -1.0f}));
}

TEST_F(Lights, RecordsReadTheirFieldsInOrder) {
    Bytes b;
    b.U8(10).U8(20).U8(30).U8(40);  // omni: colour, position
    for (float v : {1.0f, 2.0f, 3.0f}) F32(b, v);
    b.U8(200).U8(150).U8(100).U8(255);  // spot: colour, position, direction, cut-off, angle and distance
    // Thirteen floats: 3 + 3 + 1 + 3 + 3.
    for (float v : {4.0f, 5.0f, 6.0f, 0.0f, -1.0f, 0.0f, 30.0f, 0.1f, 0.2f, 0.3f, 1.0f, 0.01f, 0.001f}) F32(b, v);
    b.U8(1).U8(2).U8(3).U8(4);  // specular: colour, direction, attenuation
    for (float v : {0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.5f}) F32(b, v);
    const std::unique_ptr<LZMAFile> in = Reader(b.data());
    ASSERT_NE(in, nullptr);

    LightOmni omni;
    LightSpot spot;
    LightSpecular specular;
    // All three share one reader, each starting where the one before stopped, so this order must
    // match the order of the bytes above.
    for (Light* l : std::initializer_list<Light*>{&omni, &spot, &specular}) EXPECT_EQ(l->load(in.get()), 0);
    // Ending exactly at the end shows that the last record took neither too few nor too many
    // bytes, which its fields alone might not reveal.
    EXPECT_EQ(in->ftell(), static_cast<int>(b.size()));

    EXPECT_EQ(omni.m_color, (GXColor{10, 20, 30, 40}));
    // The record holds three coordinates; the 1 is not read from the file.
    EXPECT_EQ(omni.m_pos, (std::array<float, 4>{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(spot.m_color, (GXColor{200, 150, 100, 255}));
    EXPECT_EQ(spot.m_pos, (std::array<float, 4>{4.0f, 5.0f, 6.0f, 1.0f}));
    EXPECT_EQ(spot.m_dir, (LightVec3{0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(spot.m_cutoff, 30.0f);
    EXPECT_EQ(spot.m_attenA, (LightVec3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(spot.m_attenD, (LightVec3{1.0f, 0.01f, 0.001f}));
    EXPECT_EQ(specular.m_color, (GXColor{1, 2, 3, 4}));
    EXPECT_EQ(specular.m_dir, (LightVec3{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(specular.m_atten, (LightVec3{0.5f, 0.0f, 0.5f}));
}

// Positions and directions are taken through the model-view matrix, which is the identity here.
TEST_F(Lights, EachKindLeavesItsValuesInOpenGl) {
    // The omni light reads its position from properties, so they must be registered before Enable.
    CProperty::RegisterAll();
    ASSERT_NE(_LIGHT_X, nullptr);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    LightOmni sun;
    sun.setPos(1.0f, 2.0f, 3.0f);  // not used: the sun shines from the properties
    sun.setColor(255, 102, 51, 255);
    sun.Enable(2, nullptr, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    ExpectNear(LightValue(GL_LIGHT2, GL_POSITION), {58000.0f, -98300.0f, 0.0f, 1.0f}, 4, "omni position");
    ExpectNear(LightValue(GL_LIGHT2, GL_DIFFUSE), {1.0f, 0.4f, 0.2f, 1.0f}, 4, "omni diffuse");
    // Ambient and specular do not follow setColor, unlike diffuse, where 102 / 255 = 0.4 and 51 /
    // 255 = 0.2.
    ExpectNear(LightValue(GL_LIGHT2, GL_AMBIENT), {0.5f, 0.5f, 0.5f, 1.0f}, 4, "omni ambient");
    ExpectNear(LightValue(GL_LIGHT2, GL_SPECULAR), {0.8f, 0.8f, 0.8f, 1.0f}, 4, "omni specular");

    LightSpot spot;
    spot.setPos(10.0f, 20.0f, 30.0f);
    spot.setDir(0.0f, 1.0f, 0.0f);
    spot.m_cutoff = 45.0f;
    spot.setAttenA(0.1f, 0.2f, 0.3f);
    spot.setAttenD(0.4f, 0.5f, 0.6f);
    spot.setColor(51, 51, 255, 255);
    spot.Enable(1, nullptr, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    ExpectNear(LightValue(GL_LIGHT1, GL_POSITION), {10.0f, 20.0f, 30.0f, 1.0f}, 4, "spot position");
    ExpectNear(LightValue(GL_LIGHT1, GL_SPOT_CUTOFF), {45.0f}, 1, "spot cut-off");
    ExpectNear(LightValue(GL_LIGHT1, GL_SPOT_DIRECTION), {0.0f, 1.0f, 0.0f}, 3, "spot direction");
    // For a spot, the ambient and specular slots carry coefficients instead of colours:
    // setAttenA's three values go to one and setAttenD's to the other, each with a fourth
    // component of 0.
    ExpectNear(LightValue(GL_LIGHT1, GL_AMBIENT), {0.1f, 0.2f, 0.3f, 0.0f}, 4, "spot ambient: angle attenuation");
    ExpectNear(LightValue(GL_LIGHT1, GL_SPECULAR), {0.4f, 0.5f, 0.6f, 0.0f}, 4, "spot specular: distance");
    ExpectNear(LightValue(GL_LIGHT1, GL_DIFFUSE), {0.2f, 0.2f, 1.0f, 1.0f}, 4, "spot diffuse");

    spot.Disable(1);
    sun.Disable(2);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));

    // Drops the calls made so far, so that the check below sees the specular light alone.
    glspy::Clear();
    LightSpecular().Enable(0, nullptr, nullptr);  // kept, never sent
    EXPECT_TRUE(glspy::Calls().empty());
}

TEST_F(Lights, SpotFallOffCurves) {
    // Angle curves at a 60° cut-off: c = 0.5, e = 0.5, e² = 0.25.
    const struct {
        // Read as a0 + a1·x + a2·x² for the cosine x between the light's axis and a point. Types
        // 2, 3 and 4 give 0 at the cone's edge (x = 0.5) and 1 on the axis (x = 1): for type 4, −3
        // + 4 − 1 = 0 and −3 + 8 − 4 = 1. Type 5 is a ring, 0 at both ends and −8 + 18 − 9 = 1 at
        // x = 0.75.
        int type;
        LightVec3 a;
    } angle[] = {{0, {1, 0, 0}},     {1, {-500, 1000, 0}}, {2, {-1, 2, 0}}, {3, {0, -1, 2}}, {4, {-3, 8, -4}},
                 {5, {-8, 24, -16}}, {6, {-1, 8, -8}},     {7, {0, 0, 0}},  {-1, {0, 0, 0}}};
    LightSpot spot;
    // Set before setAttenA, which works from the cut-off held at that moment.
    spot.m_cutoff = 60.0f;
    for (const auto& c : angle) {
        // One light serves all rows, so the zeros of type 7 must really be written: type 6 has
        // just left −1, 8, −8.
        spot.setAttenA(c.type);
        ExpectNear({spot.m_attenA[0], spot.m_attenA[1], spot.m_attenA[2], 0}, {c.a[0], c.a[1], c.a[2], 0}, 3, "angle");
    }
    // At 90° c is cos 90° rounded: a0 = −c / 1 is tiny, a1 = 1.
    spot.m_cutoff = 90.0f;
    spot.setAttenA(2);
    EXPECT_NEAR(spot.m_attenA[0], 0.0f, 1e-6f);
    EXPECT_NEAR(spot.m_attenA[1], 1.0f, 1e-6f);
    EXPECT_EQ(spot.m_attenA[2], 0.0f);

    // Distance curves reaching d = 100: a = 90, r = 0.100000024.
    const struct {
        // Read as 1 / (k0 + k1·d + k2·d²). Types 1 to 3 all reach the same brightness at d = 100:
        // type 2 gives 1 + 0.0556 + 0.0556 = 1.111, and 1 / 1.111 = 0.9. r is 1 − 0.9 in float
        // arithmetic.
        int type;
        LightVec3 k;
    } distance[] = {{0, {1, 0, 0}},
                    {1, {1, 0.100000024f / 90, 0}},
                    {2, {1, 0.050000012f / 90, 0.050000012f / 9000}},
                    {3, {1, 0, 0.100000024f / 9000}},
                    {4, {0, 0, 0}}};
    for (const auto& c : distance) {
        spot.setAttenD(c.type, 100.0f);
        // ExpectNear would be too loose here: its 0.0001 is larger than the square terms, about
        // 0.00001, so a zero would pass.
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(spot.m_attenD[k], c.k[k]) << c.type << " " << k;
    }

    LightSpecular specular;
    specular.setShininess(0.5f);
    // 0.5 / 2 = 0.25 and 1 − 0.25 = 0.75, both exact in binary, so equality holds.
    EXPECT_EQ(specular.m_atten, (LightVec3{0.25f, 0.0f, 0.75f}));
}

}  // namespace
