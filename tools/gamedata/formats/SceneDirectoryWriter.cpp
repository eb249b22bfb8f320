/*
 * Adds the first scene twice and then the rest in order, so three scenes give a table of four
 * entries.
 */
#include "formats/SceneDirectoryWriter.h"

#include <cstdio>

#include "formats/BarWriter.h"

bool WriteSceneDirectory(const std::vector<Bytes>& scenes, Bytes& out) {
    if (scenes.empty()) {
        std::fprintf(stderr, "scene directory: no scenes\n");
        return false;
    }
    BarTable table(BarKind::Wide);
    table.Add(scenes.front());
    for (const Bytes& scene : scenes) table.Add(scene);
    return table.Serialise(out);
}
