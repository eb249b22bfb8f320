/*
 * Puts the effects' questions to the shared hook table, testing each pointer first, so asking
 * before a hook is installed calls nothing.
 */
#include "Lib3D/effects/EffectsHooks.h"

EffectsHooks g_effectsHooks;
int32_t g_effectsBillboardCount = 0;

bool EffectsPauseMenuActive() { return g_effectsHooks.pauseMenuActive != nullptr && g_effectsHooks.pauseMenuActive(); }

bool EffectsPlayerCarAirborne() {
    return g_effectsHooks.playerCarAirborne != nullptr && g_effectsHooks.playerCarAirborne();
}

int32_t EffectsGameTimeMs() { return g_effectsHooks.gameTimeMs != nullptr ? g_effectsHooks.gameTimeMs() : 0; }
