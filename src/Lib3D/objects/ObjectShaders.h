// What the object kinds ask of the shader presets: a valid id for an id read from data, and whether a shader
// blends (which puts a group among the translucent ones). Both answer sensibly before the presets are loaded,
// so objects can be read and checked without a renderer.
#pragma once

// The id itself when the presets hold it, else the fallback shader 2; before a load any non-negative id stands.
int ObjectShaderId(int id);
// True when the preset's blend mode is on; false for every id before the presets are loaded.
bool ObjectShaderBlends(int id);
