// The registry of data packages (CSingleton<GamePackageMgr>::GetInstance()). A package id is its registration
// index; 0 is the main package "package_demo.bar", the only one registered.
#pragma once

#include <memory>
#include <vector>

#include "io/GamePackage.h"

class GamePackageMgr {
public:
    GamePackageMgr() = default;
    ~GamePackageMgr();
    GamePackageMgr(const GamePackageMgr&) = delete;
    GamePackageMgr& operator=(const GamePackageMgr&) = delete;

    // Registers the main package. 0, or a negative code after one line on standard error naming the file: the
    // package could not be opened or bound, or its library 0 is bad.
    int Init();
    // Binds the package, appends it and hands its id to the registered hook, which the game sets to register it
    // with the managers that keep per-package data and to read the game's configuration. A package that cannot
    // be bound is not registered (the bind error); a bad library 0 leaves it registered and returns the hook's
    // error. Without a hook the package is only appended.
    int Package_Register(const char* name);
    using RegisteredHook = int (*)(int id);
    static void SetRegisteredHook(RegisteredHook hook) { s_registeredHook = hook; }
    CGamePackage* GetPackage(int id) const;  // null for an id that is not registered
    int GetPackageCount() const { return static_cast<int>(m_packages.size()); }
    void FreeAllData();                    // deletes the packages, last registered first
    void SearchAndResgisterDLCPackages();  // there are none

private:
    std::vector<std::unique_ptr<CGamePackage>> m_packages;

    static inline RegisteredHook s_registeredHook = nullptr;
};
