// z5objects: library 2, the object library (vehicle bodies, figures, the garage, pick-ups, sparks, the
// reflection, the particle systems' entries), one file a run so it is its own build step.
//   z5objects library <path>
// The file is rewritten only when its bytes change. Exit status 0 on success, 1 on bad arguments, 2 when the
// content does not fit its format or the file cannot be written.
#include <cstdio>
#include <cstring>

#include "content/objects/ObjectLibrary.h"
#include "formats/OutputFile.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "library") != 0) {
        std::fprintf(stderr, "usage: z5objects library <path>\n");
        return 1;
    }
    Bytes bytes;
    return BuildObjectLibrary(bytes) && WriteFileIfChanged(argv[2], bytes) ? 0 : 2;
}
