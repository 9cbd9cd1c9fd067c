// Singleton<T>: one registered instance per class, reached through Get().
#pragma once

#include "core/common.h"

#include <typeinfo>

template <class T>
class Singleton {
public:
    static T* Get()
    {
        if (!s_pInstance)
            throw new Exception("Singleton is empty", "Singleton<T>", nullptr, 46, "type");
        return s_pInstance;
    }
    static bool Exists() { return s_pInstance != nullptr; }

protected:
    // Registers the whole object, wherever the singleton part lies inside it.
    explicit Singleton(T* self)
    {
        if (s_pInstance)
            throw new Exception("Singleton class already exists. No two singleton classes could be instantiated",
                                TypeNameOf<Singleton<T>*>(), nullptr, 25, "type");
        s_pInstance = self;
    }
    ~Singleton() { s_pInstance = nullptr; }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* s_pInstance = nullptr;
};
