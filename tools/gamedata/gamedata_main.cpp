// z5gen: writes one file of the sample game a run, so that each output is its own build step.
//   z5gen settings <path>              "Zentrix5.cfg"
//   z5gen gamecfg <path>               "gamecfg.bar"
//   z5gen ia <path>                    "ia.bar"
//   z5gen shaders <path>               "shaderSettings.bar"
//   z5gen library <name> <path>        a library of the data package (content/Package.cpp names them)
//   z5gen pack <path> <lib 0> … <15>   "package_demo.bar" from the sixteen library files
// A file is rewritten only when its bytes change. Exit status 0 on success, 1 on bad arguments, 2 when the
// content does not fit its format or the file cannot be written.
#include <cstdio>
#include <string>
#include <vector>

#include "content/AiDrivers.h"
#include "content/GameConfig.h"
#include "content/Package.h"
#include "content/Settings.h"
#include "content/Shaders.h"
#include "formats/CfgWriter.h"
#include "formats/GameCfgWriter.h"
#include "formats/IaWriter.h"
#include "formats/OutputFile.h"
#include "formats/ShaderSettingsWriter.h"
#include "ids/PackageLibs.h"

namespace {

constexpr int k_BadArguments = 1;
constexpr int k_Failed = 2;

int Usage() {
    std::fprintf(stderr,
                 "usage: z5gen settings|gamecfg|ia|shaders <path>\n"
                 "       z5gen library <name> <path>\n"
                 "       z5gen pack <path> <16 library files>\n");
    return k_BadArguments;
}

// The build names each output; the name must be the one the game looks for.
bool NamedAs(const std::string& path, const char* expected) {
    if (FileNameOf(path) == expected) return true;
    std::fprintf(stderr, "z5gen: %s should be named %s\n", path.c_str(), expected);
    return false;
}

int Written(bool ok) { return ok ? 0 : k_Failed; }

int Settings(const std::string& path) {
    if (!NamedAs(path, k_SettingsFile)) return k_BadArguments;
    return Written(WriteFileIfChanged(path, WriteCfg(SettingsFileLines())));
}

int GameCfg(const std::string& path) {
    if (!NamedAs(path, k_GameConfigFile)) return k_BadArguments;
    Bytes bytes;
    return Written(WriteGameCfg(GameConfig(), bytes) && WriteFileIfChanged(path, bytes));
}

int Ia(const std::string& path) {
    if (!NamedAs(path, k_AiConfigFile)) return k_BadArguments;
    return Written(WriteFileIfChanged(path, WriteIa(AiDriverRecords())));
}

int Shaders(const std::string& path) {
    if (!NamedAs(path, k_ShaderSettingsFile)) return k_BadArguments;
    Bytes bytes;
    return Written(WriteShaderSettings(ShaderRecords(), bytes) && WriteFileIfChanged(path, bytes));
}

int Library(const std::string& name, const std::string& path) {
    Bytes bytes;
    if (!BuildLibrary(name, bytes)) return k_BadArguments;
    return Written(WriteFileIfChanged(path, bytes));
}

int Pack(const std::string& path, const std::vector<std::string>& libraryFiles) {
    if (!NamedAs(path, k_MainPackageFile)) return k_BadArguments;
    std::vector<Bytes> libraries(libraryFiles.size());
    for (size_t i = 0; i < libraryFiles.size(); ++i) {
        if (!ReadWholeFile(libraryFiles[i], libraries[i])) {
            std::fprintf(stderr, "z5gen: cannot read %s\n", libraryFiles[i].c_str());
            return k_Failed;
        }
    }
    Bytes bytes;
    return Written(PackLibraries(libraries, bytes) && WriteFileIfChanged(path, bytes));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string what = argv[1];
    if (what == "settings" && argc == 3) return Settings(argv[2]);
    if (what == "gamecfg" && argc == 3) return GameCfg(argv[2]);
    if (what == "ia" && argc == 3) return Ia(argv[2]);
    if (what == "shaders" && argc == 3) return Shaders(argv[2]);
    if (what == "library" && argc == 4) return Library(argv[2], argv[3]);
    if (what == "pack" && argc == 3 + k_PackageLibCount)
        return Pack(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    return Usage();
}
