// z5sprites: draws the interface sprites and fonts of package 0 and writes library 8 with the file of their
// atlas textures (ids 1-96), which the texture-pack step merges into library 9.
//   z5sprites library <lib8 path> <atlas list path> [<folder for PNG copies of the atlases>]
// A file is rewritten only when its bytes change. Exit status 0 on success, 1 on bad arguments, 2 when a sprite
// cannot be drawn or written, or a file cannot be read or written.
#include <cstdio>
#include <string>
#include <vector>

#include "content/fonts/Fonts.h"
#include "content/sprites/Sprites.h"
#include "formats/OutputFile.h"
#include "formats/SpriteWriter.h"
#include "formats/TextureWriter.h"
#include "ids/TextureIds.h"

namespace {

constexpr int k_BadArguments = 1;
constexpr int k_Failed = 2;

int Usage() {
    std::fprintf(stderr, "usage: z5sprites library <lib8> <atlas list> [<png folder>]\n");
    return k_BadArguments;
}

int Library(const std::string& libPath, const std::string& atlasPath, const std::string& pngFolder) {
    std::vector<Bytes> records;
    std::vector<TextureImage> atlases;
    for (int id = 0; id < k_PackageSpriteCount; ++id) {
        SpriteArt art;
        const bool drawn = IsFontSprite(id) ? BuildFont(id, art) : BuildInterfaceSprite(id, art);
        Bytes record;
        if (!drawn || !WriteSpriteRecord(art.sheet, id, record)) {
            std::fprintf(stderr, "z5sprites: sprite %d failed\n", id);
            return k_Failed;
        }
        records.push_back(std::move(record));
        if (!pngFolder.empty()) SaveAtlasPng(art, pngFolder + "/sprite" + std::to_string(id) + ".png");
        TextureImage atlas;
        atlas.id = static_cast<uint16_t>(k_TexSpriteAtlasFirst + id);
        atlas.width = art.atlasWidth;
        atlas.height = art.atlasHeight;
        atlas.format = TEX_FORMAT_RGBA4444;
        atlas.payload = BottomUpRows(art.rgba, art.atlasWidth, art.atlasHeight);
        atlases.push_back(std::move(atlas));
    }
    Bytes pack, list;
    if (!WriteSpritePack(records, pack) || !WriteTextureList(atlases, list)) return k_Failed;
    return WriteFileIfChanged(libPath, pack) && WriteFileIfChanged(atlasPath, list) ? 0 : k_Failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string what = argv[1];
    if (what == "library" && (argc == 4 || argc == 5)) return Library(argv[2], argv[3], argc == 5 ? argv[4] : "");
    return Usage();
}
