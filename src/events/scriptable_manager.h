// The registry of configuration assets, one per concrete asset type, filled once at application start.
#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

// Base of configuration assets; concrete asset types derive from it and add their own fields.
class AutoLoadableScriptable {
public:
    virtual ~AutoLoadableScriptable() = default;
};

class ScriptableManager {
public:
    static inline std::map<std::type_index, std::unique_ptr<AutoLoadableScriptable>> scriptables;

    // Starts from an empty registry and adds each asset under its concrete type, in order. A second asset
    // of a type already present is logged as an error and stops the initialisation: returns false, and
    // it and the assets after it are dropped.
    static bool initialize(std::vector<std::unique_ptr<AutoLoadableScriptable>> loaded);

    // The asset registered under T; nullptr when it is not a T. No asset of type T is logged as an error.
    template <class T>
    static T* GetScriptableObject() {
        auto it = scriptables.find(std::type_index(typeid(T)));
        if (it == scriptables.end()) {
            reportMissing(typeid(T));
            return nullptr;
        }
        return dynamic_cast<T*>(it->second.get());
    }

private:
    static void reportMissing(const std::type_info& type);
};
