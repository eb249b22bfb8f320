// The numbers of a track's mission data (library 7), shared by the game and the generator: waypoint types,
// waypoint flags and area shapes, and the action codes of the scene scripts.
#pragma once

#include <cstdint>

enum eWAYPOINT_TYPE : int16_t {
    WAYPOINT_SPAWN = 0,          // grid slot parameter 0 (0-5)
    WAYPOINT_TRIGGER = 2,        // runs its script when the player's car enters or leaves its area
    WAYPOINT_STARTUP = 4,        // carries the start-up script
    WAYPOINT_CHECKPOINT = 5,     // split times
    WAYPOINT_TUNNEL = 7,         // tunnel area
    WAYPOINT_ZONE_MESSAGE = 8,   // area of a zone message
    WAYPOINT_PICKUP_FIRST = 11,  // a power-up of type 11-17
    WAYPOINT_PICKUP_LAST = 17,
    WAYPOINT_ROADBLOCK_0 = 18,  // police road-block places of groups 0-2
    WAYPOINT_ROADBLOCK_1 = 19,
    WAYPOINT_ROADBLOCK_2 = 20,
    WAYPOINT_PATH = 30,  // a plain position that scripts name by index (any type not above)
};

// Flag bits of a waypoint.
constexpr int32_t k_WaypointDisabled = 0x1;
constexpr int32_t k_WaypointFiresOnEnter = 0x4;
constexpr int32_t k_WaypointFiresOnLeave = 0x8;

enum eWAYPOINT_AREA : int16_t {
    WAYPOINT_AREA_NONE = 0,
    WAYPOINT_AREA_CIRCLE = 1,     // radius
    WAYPOINT_AREA_RECTANGLE = 2,  // half width along x, half depth along y
};

constexpr int k_MaxTunnelWaypoints = 20;
constexpr int k_MaxZoneWaypoints = 20;
constexpr int k_MaxCheckpointWaypoints = 7;

// The parameters of a trigger's speed and height test (a type-2 waypoint with more than 3 parameters).
constexpr int k_TriggerParamMinHeight = 2;
constexpr int k_TriggerParamMinKmh = 3;
constexpr int k_TriggerParamMaxHeight = 4;
constexpr int k_TriggerParamMaxKmh = 5;

enum eSCRIPT_ACTION : int16_t {
    SCRIPT_MESSAGE_SET = 100,
    SCRIPT_MESSAGE_DISABLE = 101,
    SCRIPT_WEATHER_START = 200,
    SCRIPT_WEATHER_STOP = 201,
    SCRIPT_FOG_COLOUR_BAD = 202,
    SCRIPT_FOG_COLOUR_CLEAR = 203,
    SCRIPT_FOG_DENSITY = 204,
    SCRIPT_SKY_OBJECT = 205,
    SCRIPT_FOG_START = 210,
    SCRIPT_FOG_STOP = 220,
    SCRIPT_WAYPOINT_SWITCH = 300,
    SCRIPT_PLACED_OBJECT_ANIM = 310,
    SCRIPT_SPAWNED_OBJECT_ANIM = 315,
    SCRIPT_SLOW_MOTION = 320,
    SCRIPT_CAMERA_MOVEMENT = 330,
    SCRIPT_CAMERA_FIXED_POINT = 340,
    SCRIPT_SHORTCUT_RULE = 350,
    SCRIPT_CAMERA_FOV = 355,
    SCRIPT_ZONE_MESSAGE = 360,
    SCRIPT_GRAVITY = 361,
    SCRIPT_GRAVITY_NORMAL = 362,
    SCRIPT_TRAFFIC_COUNT = 363,
    SCRIPT_TRAFFIC_MAX = 364,
    SCRIPT_DRIVING_SWITCH = 365,
    SCRIPT_SLOW_SPEED_CRASH = 366,
    SCRIPT_FORCE_POSITION = 367,
    SCRIPT_CAR_BRAKE_DISTANCE = 368,
    SCRIPT_CAR_SPARE_VALUE = 369,
    SCRIPT_TEXTURE_ANIM = 370,
    SCRIPT_ROAD_BANK = 372,
    SCRIPT_OBJECT_SPAWN = 375,
    SCRIPT_OBJECT_POSITION = 376,
    SCRIPT_OBJECT_MOVE_TO = 377,
    SCRIPT_OBJECT_MOVE_SPEED = 378,
    SCRIPT_OBJECT_LOOK_AT = 379,
    SCRIPT_OBJECT_TURN_TO = 380,
    SCRIPT_OBJECT_TURN_SPEED = 381,
    SCRIPT_OBJECT_DESTROY = 382,
    SCRIPT_OBJECT_DESTROY_SCRIPT = 383,
    SCRIPT_DELAY_NEXT_STEP = 421,
    SCRIPT_DELAY_RANDOM = 422,
    SCRIPT_DELAY_STEPS = 423,
    SCRIPT_CAMERA_POSITION = 431,
    SCRIPT_CAMERA_MOVE_TO = 432,
    SCRIPT_CAMERA_MOVE_SPEED = 433,
    SCRIPT_CAMERA_LOOK_AT = 434,
    SCRIPT_CAMERA_TURN_TO = 435,
    SCRIPT_CAMERA_TURN_SPEED = 436,
    SCRIPT_CAMERA_PLACE = 437,
    SCRIPT_CAMERA_MOVE = 438,
    SCRIPT_CAMERA_SHAKE = 439,
    SCRIPT_SHORT_START = 450,
    SCRIPT_CRASH_ZONE = 455,
    SCRIPT_CAR_SCRIPTED = 460,
    SCRIPT_CAR_PUT = 465,
    SCRIPT_CAR_MOVE_TO = 466,
    SCRIPT_CAR_MOVE_SPEED = 467,
    SCRIPT_CAR_LOOK_AT = 468,
    SCRIPT_CAR_TURN_TO = 469,
    SCRIPT_CAR_TURN_SPEED = 470,
    SCRIPT_CAR_FOLLOW_GROUND = 471,
    SCRIPT_NOTHING = 480,
    SCRIPT_CAR_LIGHTS = 490,
    SCRIPT_CAR_MATERIAL = 491,
    SCRIPT_CAR_LIGHT = 492,
    SCRIPT_SHADOW_COLOUR = 493,
    SCRIPT_CUTSCENE_LOAD = 501,
    SCRIPT_CUTSCENE_PLAY = 502,
    SCRIPT_CUTSCENE_STOP = 503,
    SCRIPT_RIDER_WAVE = 510,
    SCRIPT_RESPAWN_CUTSCENE = 515,
    SCRIPT_BLOOM = 520,
};

// The light that the car-light action 492 names in its parameter 0: OpenGL's light 0, the sun.
constexpr int16_t k_ScriptLight0 = 0x4000;

// Filter of the intro action 502 (parameter 3): every car, cars only, bikes only.
constexpr int16_t k_CutsceneForAll = 0;
constexpr int16_t k_CutsceneForCars = 1;
constexpr int16_t k_CutsceneForBikes = 2;

// The one-block layout of the mission data that the header's block size counts: bytes per record of each table
// (lists of int16 take their count rounded up to even, × 2).
constexpr int64_t k_MissionWaypointBytes = 64;
constexpr int64_t k_MissionPointBytes = 20;
constexpr int64_t k_MissionCategoryBytes = 8;
constexpr int64_t k_MissionScriptBytes = 16;
constexpr int64_t k_MissionActionBytes = 8;
constexpr int64_t k_MissionCutsceneBytes = 24;
constexpr int64_t k_MissionStepBytes = 8;
constexpr int64_t k_MissionTrackBytes = 20;
constexpr int64_t MissionShortListBytes(int64_t count) { return ((count + 1) & ~int64_t{1}) * 2; }
constexpr int k_MissionHeaderSkippedInts = 5;
