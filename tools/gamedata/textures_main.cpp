// z5textures: the texture pack and the libraries that go with it, one file a run so each is its own build step.
//   z5textures pack <path> [<atlas list>]   library 9: every texture, with the sprite atlases of the list
//                                           when it is given (the list's entries keep their ids)
//   z5textures decals <path>                library 5: the decal overlays, an empty table (nothing reads it)
//   z5textures masks <path>                 library 14: the car paint masks
//   z5textures preview <folder> <id>…       the given RGBA textures as PNG pictures, for looking at them
// A file is rewritten only when its bytes change. Exit status 0 on success, 1 on bad arguments, 2 when the
// content does not fit its format or a file cannot be read or written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/textures/Picture.h"
#include "content/textures/TexturePack.h"
#include "formats/BarWriter.h"
#include "formats/OutputFile.h"
#include "formats/PaintMaskWriter.h"
#include "formats/TextureWriter.h"

namespace {

constexpr int k_BadArguments = 1;
constexpr int k_Failed = 2;

int Usage() {
    std::fprintf(stderr,
                 "usage: z5textures pack <path> [<atlas list>]\n"
                 "       z5textures decals|masks <path>\n"
                 "       z5textures preview <folder> <id>...\n");
    return k_BadArguments;
}

int Written(bool ok) { return ok ? 0 : k_Failed; }

int Pack(const std::string& path, const char* atlasList) {
    std::vector<TextureImage> textures;
    if (atlasList != nullptr) {
        Bytes list;
        if (!ReadWholeFile(atlasList, list)) {
            std::fprintf(stderr, "z5textures: cannot read %s\n", atlasList);
            return k_Failed;
        }
        if (!ReadTextureList(list, textures)) return k_Failed;
    }
    for (TextureImage& t : PackTextures()) textures.push_back(std::move(t));
    Bytes bytes;
    return Written(WriteTexturePack(std::move(textures), bytes) && WriteFileIfChanged(path, bytes));
}

int Decals(const std::string& path) {
    Bytes bytes;
    return Written(BarTable(BarKind::Wide).Serialise(bytes) && WriteFileIfChanged(path, bytes));
}

int Masks(const std::string& path) {
    const CarPaintMasks masks = PaintMasks();
    Bytes bytes;
    return Written(WritePaintMaskLibrary(masks.race, masks.menu, bytes) && WriteFileIfChanged(path, bytes));
}

int Preview(const std::string& folder, const std::vector<std::string>& ids) {
    const std::vector<TextureImage> textures = PackTextures();
    for (const std::string& text : ids) {
        const long id = std::strtol(text.c_str(), nullptr, 10);
        bool found = false;
        for (const TextureImage& t : textures) {
            if (t.id != id || (t.format != TEX_FORMAT_RGBA8888 && t.format != TEX_FORMAT_RGBA4444)) continue;
            const Picture p{t.width, t.height, BottomUpRows(t.payload, t.width, t.height)};  // back to top-down
            found = SavePng(p, folder + "/" + text + ".png");
        }
        if (!found) {
            std::fprintf(stderr, "z5textures: no RGBA texture %s to preview\n", text.c_str());
            return k_Failed;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string what = argv[1];
    if (what == "pack" && (argc == 3 || argc == 4)) return Pack(argv[2], argc == 4 ? argv[3] : nullptr);
    if (what == "decals" && argc == 3) return Decals(argv[2]);
    if (what == "masks" && argc == 3) return Masks(argv[2]);
    if (what == "preview" && argc >= 4) return Preview(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    return Usage();
}
