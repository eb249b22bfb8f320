// A single object of T, made on first use and destroyed at exit (the profile, the sprite manager, the package
// registry, the key queue).
#pragma once

template <typename T>
class CSingleton {
public:
    static T* GetInstance() {
        static T instance;
        return &instance;
    }
};
