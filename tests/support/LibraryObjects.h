// Animated objects of the game folder's object library as the frame tests draw them: a player made with every
// texture its groups name loaded, and one drawn at a world matrix under the camera's view.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Lib3D/math/Matrix.h"
#include "Lib3D/objects/AnimatedPlayer.h"

class Lib3D;
class ObjectsLibrary;
class TexturesLibrary;

// The player of object id of package 0, its textures loaded and bound, animation 0 looping; null when the object
// does not load or is no animated kind.
std::unique_ptr<AniMgr_v4> LoadLibraryPlayer(ObjectsLibrary& objects, TexturesLibrary& textures, uint16_t id);

// Draws the player as a scene object draws itself: its pivots computed, its morphs applied, the meshes drawn
// (all of them, or the ranges [first, end) given) with its world matrix under the camera's view.
void DrawPlayerAt(Lib3D& lib, AniMgr_v4& player, const CMatrix& world,
                  const std::vector<std::pair<int, int>>& meshes = {});
