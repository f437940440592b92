// The process's clip library: recipes by name, each clip made once, on first use, under one lock (the
// front end's sound output asks for samples from its own thread).
#include "platform/engine/clip_synth.h"

#include <map>
#include <mutex>

namespace engine::clip_synth {

namespace {

struct Entry {
    Maker make;
    ClipTraits traits;
    bool made = false;
    synth::Clip clip;
};

struct Library {
    std::mutex mutex;
    std::vector<std::string> order;
    // Entries are never replaced or removed, so references to their samples stay valid.
    std::map<std::string, Entry, std::less<>> entries;
};

Library& library() {
    static Library lib;
    return lib;
}

// The entry of `name`, made if it was not yet; null for an unknown name.
const Entry* madeEntry(std::string_view name) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    auto it = lib.entries.find(name);
    if (it == lib.entries.end()) return nullptr;
    Entry& e = it->second;
    if (!e.made) {
        e.clip = e.make();
        e.made = true;
    }
    return &e;
}

std::vector<std::string> namesWhere(bool (*keep)(const ClipTraits&)) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    std::vector<std::string> out;
    for (const std::string& name : lib.order)
        if (keep(lib.entries.find(name)->second.traits)) out.push_back(name);
    return out;
}

}  // namespace

bool add(std::string name, Maker make, ClipTraits traits) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    if (lib.entries.count(name)) return false;
    lib.order.push_back(name);
    lib.entries.emplace(std::move(name), Entry{std::move(make), traits, false, {}});
    return true;
}

std::vector<std::string> names() {
    return namesWhere([](const ClipTraits&) { return true; });
}

std::vector<std::string> loops() {
    return namesWhere([](const ClipTraits& t) { return t.loops; });
}

bool ducksAmbience(std::string_view name) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    auto it = lib.entries.find(name);
    return it != lib.entries.end() && it->second.traits.ducksAmbience;
}

bool has(std::string_view name) {
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    return lib.entries.find(name) != lib.entries.end();
}

const std::vector<float>& samples(std::string_view name, int channel) {
    static const std::vector<float> none;
    const Entry* e = madeEntry(name);
    if (!e) return none;
    return channel == 1 && !e->clip.right.empty() ? e->clip.right : e->clip.left;
}

bool isStereo(std::string_view name) {
    const Entry* e = madeEntry(name);
    return e && !e->clip.right.empty();
}

// Asking for the length synthesises the clip if that has not happened yet; an unknown name gives
// 0.
float clipLength(std::string_view name) {
    return static_cast<float>(samples(name).size()) / static_cast<float>(kSampleRate);
}

AudioClip clip(std::string_view name) {
    return AudioClip{std::string(name), clipLength(name)};
}

}  // namespace engine::clip_synth
