// The package registry. Registering a package hands its id to the game's hook, which registers it with every
// library that keeps per-package data and reads the package's configuration tables (library 0).
#include "io/GamePackageMgr.h"

#include <new>

#include "core/Debug.h"
#include "io/FileReader.h"

GamePackageMgr::~GamePackageMgr() { FreeAllData(); }

int GamePackageMgr::Init() { return Package_Register(k_MainPackageFile); }

int GamePackageMgr::Package_Register(const char* name) {
    std::unique_ptr<CGamePackage> package(new (std::nothrow) CGamePackage());
    if (!package) {
        ReportMissingFile(name);
        return k_PackageOpenFailed;
    }
    const int bound = package->Bind(name);
    if (bound != 0) {
        if (bound == k_PackageBadTable) {
            ReportBadFile(name, "bad table of libraries");
        } else {
            ReportMissingFile(name);
        }
        return bound;
    }
    const int id = GetPackageCount();
    m_packages.push_back(std::move(package));
    debug_out("----------------------------------\n");
    debug_out("Registered package: %s, id: %d\n", name, id);

    const int config = s_registeredHook != nullptr ? s_registeredHook(id) : 0;
    debug_out("----------------------------------\n");
    return config;
}

CGamePackage* GamePackageMgr::GetPackage(int id) const {
    if (id < 0 || id >= GetPackageCount()) {
        return nullptr;
    }
    return m_packages[static_cast<size_t>(id)].get();
}

void GamePackageMgr::FreeAllData() {
    while (!m_packages.empty()) {
        m_packages.pop_back();
    }
}

void GamePackageMgr::SearchAndResgisterDLCPackages() { debug_out("Searching for DLC packages...\n"); }
