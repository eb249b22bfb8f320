#include "formats/sound/SoundLibraryWriter.h"

#include "formats/BarWriter.h"

// The layout is a narrow table whose last entry is empty: its start offset is the end of the sound before it.
bool WriteSoundLibrary(const std::vector<Bytes>& sounds, Bytes& out) {
    BarTable table(BarKind::Narrow);
    for (const Bytes& s : sounds) table.Add(s);
    table.Add({});
    return table.Serialise(out);
}
