// Filling the configuration-asset registry and reporting its lookup errors.
#include "events/scriptable_manager.h"

#include <string>

#include "platform/engine/log.h"

// Rebuilds the static registry from a list of owned assets, keyed by each object's runtime type,
// and logs lookups that find nothing.
bool ScriptableManager::initialize(std::vector<std::unique_ptr<AutoLoadableScriptable>> loaded) {
    scriptables.clear();
    for (auto& asset : loaded) {
        if (!asset) {
            engine::Log::error("ScriptableManager: an empty asset slot was skipped");
            continue;
        }
        // typeid on a reference to a polymorphic base gives the object's concrete type, which is
        // the key GetScriptableObject searches by.
        const AutoLoadableScriptable& held = *asset;
        const std::type_index type(typeid(held));
        if (scriptables.contains(type)) {
            engine::Log::error(std::string("ScriptableManager: a second asset of type ") + type.name() +
                               " was loaded; initialisation stopped");
            // Assets added before the duplicate stay registered, so false can leave a partly
            // filled registry.
            return false;
        }
        scriptables.emplace(type, std::move(asset));
    }
    return true;
}

void ScriptableManager::reportMissing(const std::type_info& type) {
    engine::Log::error(std::string("ScriptableManager: no asset of type ") + type.name() + " is registered");
}
