// CProperty: the debug switches and values of the game (render and update switches, screen offsets, cheats, the
// editor's own layout), registered before main in the order of the list below. In normal play every switch is on
// and nothing edits them: the on-screen editor runs only when CProperty::enabled is set, and nothing sets it.
//
// Each property is published under its key twice: s_Const_<KEY> is the record and _<KEY> points at its value, so
// a reader writes `if (*_SHOW_CARS)`. The pointers are null only after ReleaseMemory (the Game destructor).
#pragma once

#include <cstdint>

// Categories of the editor.
enum ePROPERTY_CATEGORY : int32_t {
    PROPERTY_CAT_DISPLAY = 0,  // "Property Display": the editor's own drawing constants
    PROPERTY_CAT_GENERAL = 1,
    PROPERTY_CAT_OFFSETS = 2,  // "General Offsets": also every switch
    PROPERTY_CAT_CHEATS = 3,
};
constexpr int k_PropertyCategories = 4;
constexpr int k_MaxProperties = 1000;
constexpr int k_GenericOffsetPairs = 7;

// key, category, description, default, step, minimum, maximum, in registration order.
#define Z5_PROPERTY_SWITCH(P, key, text) P(key, PROPERTY_CAT_OFFSETS, text, 1, 1, 0, 1)
#define Z5_PROPERTY_OFFSET(P, n)                                          \
    P(GENOFF_X##n, PROPERTY_CAT_OFFSETS, "gen.off x" #n, 0, 1, -640, 640) \
    P(GENOFF_Y##n, PROPERTY_CAT_OFFSETS, "gen.off y" #n, 0, 1, -480, 480)

#define Z5_PROPERTIES(P)                                                                             \
    Z5_PROPERTY_OFFSET(P, 0)                                                                         \
    Z5_PROPERTY_OFFSET(P, 1)                                                                         \
    Z5_PROPERTY_OFFSET(P, 2)                                                                         \
    Z5_PROPERTY_OFFSET(P, 3)                                                                         \
    Z5_PROPERTY_OFFSET(P, 4)                                                                         \
    Z5_PROPERTY_OFFSET(P, 5)                                                                         \
    Z5_PROPERTY_OFFSET(P, 6)                                                                         \
    Z5_PROPERTY_SWITCH(P, SHOW_PROFILE, "Show profile")                                              \
    Z5_PROPERTY_SWITCH(P, SHOW_ARROWS, "Show arrows")                                                \
    Z5_PROPERTY_SWITCH(P, SHOW_CAR_REFLECTION, "Show car reflection")                                \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS, "Show cars")                                                    \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_RANKS, "Show cars ranks")                                        \
    Z5_PROPERTY_SWITCH(P, SHOW_PARTICLES, "Show particles")                                          \
    Z5_PROPERTY_SWITCH(P, SHOW_POWERUPS, "Show powerups")                                            \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_SHADOWS, "Show cars shadows")                                    \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_SHADOWS_PROJ, "Show cars shadows proj")                          \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_SHADOWS_NEON, "Show cars shadows neon")                          \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_TRAFFIC, "Show cars traffic")                                    \
    Z5_PROPERTY_SWITCH(P, SHOW_ROAD_REFLECTION, "Show road reflection")                              \
    Z5_PROPERTY_SWITCH(P, SHOW_ROAD, "Show road")                                                    \
    Z5_PROPERTY_SWITCH(P, SHOW_REFLECTION_BLEND, "Show reflection blend")                            \
    Z5_PROPERTY_SWITCH(P, SHOW_REFLECTION_ADD, "Show reflection add")                                \
    Z5_PROPERTY_SWITCH(P, SHOW_OPAQUE, "Show opaque")                                                \
    Z5_PROPERTY_SWITCH(P, SHOW_TRAILS, "Show trails")                                                \
    Z5_PROPERTY_SWITCH(P, SHOW_ANIMATED_OBJECTS, "Show animated objects")                            \
    Z5_PROPERTY_SWITCH(P, SHOW_TRANSPARENT_OBJECTS, "Show transparent objects")                      \
    Z5_PROPERTY_SWITCH(P, SHOW_TRANSPARENT_GROUP, "Show transparent group")                          \
    Z5_PROPERTY_SWITCH(P, SHOW_INTERFACE, "Show interface")                                          \
    Z5_PROPERTY_SWITCH(P, SHOW_RENDER_CAR1, "Show render car1")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_RENDER_CAR2, "Show render car2")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_RENDER_CAR3, "Show render car3")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_RENDER_CAR4, "Show render car4")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_RENDER_CAR5, "Show render car5")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_TRANSPARENT, "Show car transparent")                             \
    Z5_PROPERTY_SWITCH(P, SHOW_LENS_FLARES, "Show lens flares")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_LIGHTS, "Show lights")                                                \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_DETAILS, "Show cars details")                                    \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_CHASSIS, "Show cars chassis")                                    \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_LIGHTS, "Show cars lights")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_DAMAGE, "Show cars damage")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_CARS_WHEELS, "Show cars wheels")                                      \
    Z5_PROPERTY_SWITCH(P, SHOW_SKYBOX, "Show skybox")                                                \
    Z5_PROPERTY_SWITCH(P, SHOW_SKYBOX_REFLECTION, "Show skybox reflection")                          \
    Z5_PROPERTY_SWITCH(P, UPDATE_PARTICLES, "Update particles")                                      \
    Z5_PROPERTY_SWITCH(P, UPDATE_SPAWNED_OBJECTS, "Update spawned objects")                          \
    Z5_PROPERTY_SWITCH(P, UPDATE_TEX_ANIM, "Update tex anim")                                        \
    Z5_PROPERTY_SWITCH(P, UPDATE_SPAWN_COP_BEHIND, "Update spawned cops")                            \
    Z5_PROPERTY_SWITCH(P, UPDATE_WEATHER_MANAGER, "Update weather manager")                          \
    Z5_PROPERTY_SWITCH(P, UPDATE_CHECK_CAR_IN_TUNEL, "Update check car in tunel")                    \
    Z5_PROPERTY_SWITCH(P, UPDATE_CAR_PARTICLES, "Update car particles")                              \
    Z5_PROPERTY_SWITCH(P, UPDATE_PHYSICS, "Update physics")                                          \
    Z5_PROPERTY_SWITCH(P, UPDATE_TRIGGERS, "Update triggers")                                        \
    Z5_PROPERTY_SWITCH(P, UPDATE_CAMERA, "Update camera")                                            \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES, "Update cars matrices")                              \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES_ROTATION, "Update cars matrices rotation")            \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES_BALANCE, "Update cars matrices balance")              \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES_ROTATION2, "Update cars matrices rotation2")          \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES_DISPLAY, "Update cars matrices display")              \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES_FAKE_SUSPENSIONS, "Update cars matrices suspensions") \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES_RENDER_ANGLE, "Update cars matrices angle")           \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES_ANIMS, "Update cars matrices anims")                  \
    Z5_PROPERTY_SWITCH(P, UPDATE_CARS_MATRICES_UPDATE, "Update cars matrices update")                \
    Z5_PROPERTY_SWITCH(P, UPDATE_CHECK_POINTS, "Update checkpoints")                                 \
    Z5_PROPERTY_SWITCH(P, UPDATE_MISSION, "Update mission")                                          \
    Z5_PROPERTY_SWITCH(P, UPDATE_TRAILS, "Update trails")                                            \
    Z5_PROPERTY_SWITCH(P, UPDATE_MESSAGE, "Update message")                                          \
    Z5_PROPERTY_SWITCH(P, UPDATE_HIGH_SPEED_EFFECT, "Update high speed")                             \
    Z5_PROPERTY_SWITCH(P, UPDATE_IDEAL_TRAJECTORY, "Update ideal trajectory")                        \
    Z5_PROPERTY_SWITCH(P, UPDATE_TRAFFIC_CARS, "Update traffic cars")                                \
    P(CHEAT_UNLOCK_ALL, PROPERTY_CAT_CHEATS, "UNLOCK ALL: ", 0, 1, 0, 1)                             \
    P(CHEAT_LEVEL, PROPERTY_CAT_CHEATS, "LEVEL: ", 1, 1, 1, 50)                                      \
    P(CHEAT_MONEY, PROPERTY_CAT_CHEATS, "MONEY: ", 1, 10000, 0, 30000000)                            \
    P(EDIT_CONST_X, PROPERTY_CAT_DISPLAY, "property draw x", 180, 1, 0, 480)                         \
    P(EDIT_CONST_Y, PROPERTY_CAT_DISPLAY, "property draw y", 70, 1, 0, 320)                          \
    P(EDIT_CONST_DY, PROPERTY_CAT_DISPLAY, "property draw dy", 15, 1, 0, 100)                        \
    /* The lights of the renderer read these three: the position of the scene's key light. */        \
    P(LIGHT_X, PROPERTY_CAT_DISPLAY, "light x", 58000, 10000, -500000, 500000)                       \
    P(LIGHT_Y, PROPERTY_CAT_DISPLAY, "light y", -98300, 10000, -500000, 500000)                      \
    P(LIGHT_Z, PROPERTY_CAT_DISPLAY, "light z", 0, 10000, -500000, 500000)

class CProperty {
public:
    // Registers the property (value = default) and makes the first property of the current category current.
    // A full table keeps the record out of it.
    CProperty(int32_t category, const char* description, const char* key, int32_t def, int32_t step, int32_t minimum,
              int32_t maximum);

    int32_t value = 0;
    const char* description = "";
    const char* key = "";
    int32_t category = 0;
    int32_t def = 0;
    int32_t step = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;

    // Creates every property of the list and publishes it; does nothing while properties are registered. Run
    // before main, and again by Game::InitGame so that a game made after another's ReleaseMemory has its switches.
    static void RegisterAll();

    // The editor's operations.
    static int GoToFirstProperty();  // the new current index
    static int NextProperty(bool sameCategory);
    static int PrevProperty(bool sameCategory);
    static int IncCurrent();  // the new value (0 without properties)
    static int DecCurrent();
    static int Inc(int index);
    static int Dec(int index);
    static CProperty* GetCurrentProp();    // null without properties
    static CProperty* GetProp(int index);  // null outside the table
    static int NextCategory();             // the new category, 0-3 cycling
    static int PrevCategory();
    static const char* GetCurrentCategoryName();
    static void UpdateEditableProperties();
    static void ResetOffsets();
    static int GetGenericOffsetX(int pair);  // 0 outside 0-6
    static int GetGenericOffsetY(int pair);
    static void AddDisplayValue(const char* label, int* value);
    static void RemoveDisplayValue(int* value);
    static void DrawEditableProperties();
    // Deletes every property and the table and nulls the published pointers (the Game destructor).
    static void ReleaseMemory();

    static CProperty** s_props;  // room for k_MaxProperties, allocated on the first registration
    static int32_t s_numProps;
    static int32_t s_currentProperty;
    static int32_t s_currentCategory;
    static bool enabled;  // the on-screen editor; false, and nothing sets it
    static const char* const k_CategoryNames[k_PropertyCategories];

private:
    static int Step(int index, int direction);
};

#define Z5_PROPERTY_DECLARE(key, category, text, def, step, minimum, maximum) \
    extern CProperty* s_Const_##key;                                          \
    extern int32_t* _##key;
Z5_PROPERTIES(Z5_PROPERTY_DECLARE)
#undef Z5_PROPERTY_DECLARE

// The seven (x, y) offset pairs, GENOFF_X0/GENOFF_Y0 first.
struct PropertyOffsetPair {
    CProperty* x = nullptr;
    CProperty* y = nullptr;
};
extern PropertyOffsetPair g_propertyOffsets[k_GenericOffsetPairs];
