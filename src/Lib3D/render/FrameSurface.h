// The GL work of the shell's frame around the game's drawing: the context's start-up state, the clears that keep
// the movie layer hidden or showing, and the GL error read for the debug hooks.
#pragma once

namespace render {

void InitSurfaceState();      // smooth shading, depth test (less or equal), clear depth 1, perspective hint
void UnmaskColourWrites();    // every channel written
void ClearOpaqueHideMovie();  // opaque black, then alpha writes masked off so the movie layer stays hidden
void ClearTransparent();      // transparent black: the movie layer shows through where nothing is drawn

}  // namespace render

int dbg_gx_error();  // the context's pending GL error, 0 for none
