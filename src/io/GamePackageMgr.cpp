// The package registry. Registering a package hands its id to every library that keeps per-package data and
// reads the package's configuration tables (library 0).
#include "io/GamePackageMgr.h"

#include <algorithm>
#include <new>

#include "Lib3D/render/TexturesLibrary.h"
#include "Lib3D/text/SpriteManager.h"
#include "app/Game.h"
#include "core/Debug.h"
#include "core/Singleton.h"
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

    CSingleton<SpriteManager>::GetInstance()->Package_Register(id);
    if (g_pTexLib != nullptr) {
        g_pTexLib->Package_Register(id);
    }
    for (PackageRegisterHook hook : m_registerHooks) {
        hook(id);
    }
    int config = 0;
    if (g_pMainGameClass != nullptr) {
        config = g_pMainGameClass->Package_LoadConfig(id);
    }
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

void GamePackageMgr::AddRegisterHook(PackageRegisterHook hook) {
    if (hook != nullptr && std::find(m_registerHooks.begin(), m_registerHooks.end(), hook) == m_registerHooks.end()) {
        m_registerHooks.push_back(hook);
    }
}

void GamePackageMgr::RemoveRegisterHook(PackageRegisterHook hook) { std::erase(m_registerHooks, hook); }

void GamePackageMgr::SearchAndResgisterDLCPackages() { debug_out("Searching for DLC packages...\n"); }
