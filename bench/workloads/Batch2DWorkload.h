// A frame's worth of 2D work for the benchmark (batch2d_us): the whole picture tiled with coloured quads, as
// menu panels and the HUD fill it, then a full screen of text-sized glyph modules from one font atlas, as a
// page of text draws them. The caller brackets it with BeginRendering and EndRendering and does the timing.
#pragma once

class Lib3D;

// Queues and flushes the frame; returns the number of quads queued (1640).
int DrawBatch2DWorkload(Lib3D& renderer);
