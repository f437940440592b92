/*
 * Sorts each frame's offers into those a merged chunk draws and those still drawn singly. The
 * first pass ages a track per key and files settled shapes under their cell as present members or
 * newcomers; the second drops, regathers or keeps each chunk and marks the offers it covers.
 * Membership carries over between calls, so the caller has to carry out a plan's rebuilds and
 * drops before it relies on the covered marks.
 */
#include "app/sdl_gl/still_chunks.h"

#include <algorithm>

namespace app {

bool StillChunks::isMember(const Chunk& c, uint64_t key) const {
    return std::binary_search(c.members.begin(), c.members.end(), key);
}

void StillChunks::update(int64_t frame, const std::vector<Offer>& offers, Plan& plan) {
    const uint64_t update = ++updates_;
    plan.covered.assign(offers.size(), 0);
    plan.rebuilds.clear();
    plan.dropped.clear();
    for (auto& [cell, c] : chunks_) c.present.clear(), c.newcomers.clear();

    for (int i = 0; i < int(offers.size()); ++i) {
        const Offer& o = offers[size_t(i)];
        auto [it, fresh] = tracks_.try_emplace(o.key, Track{frame, frame, update});
        Track& t = it->second;
        if (!fresh) {
            // The same shape twice in one frame is drawn on its own the second time.
            if (t.update == update) continue;
            // Missing a single frame, or a frame number that went back, starts the settling time
            // again. The same frame number offered again passes both tests and keeps it.
            if (t.last < frame - 1 || t.last > frame) t.since = frame;
            t.last = frame, t.update = update;
        }
        auto found = chunks_.find(o.cell);
        if (found != chunks_.end() && isMember(found->second, o.key))
            found->second.present.push_back(i);
        else if (frame - t.since >= kSettleFrames)
            chunks_[o.cell].newcomers.push_back(i);
    }

    int budget = kRebuildsPerFrame;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Chunk& c = it->second;
        const int64_t cell = it->first;
        if (c.present.empty() && c.newcomers.empty()) {
            // Nothing of it is left (a new scene, or all of it gone).
            if (!c.members.empty()) plan.dropped.push_back(cell);
            it = chunks_.erase(it);
            continue;
        }
        // Neither list holds a key twice, so equal counts mean that every member is there.
        const bool intact = !c.members.empty() && c.present.size() == c.members.size();
        if (intact)
            c.brokenSince = -1;
        else if (!c.members.empty() && c.brokenSince < 0)
            c.brokenSince = frame;
        const bool stale = c.brokenSince >= 0 && frame - c.brokenSince >= kSettleFrames;
        // With the budget spent, a chunk waits for a later frame: an intact one goes on drawing
        // its members while its newcomers are drawn singly, and a broken one leaves all its shapes
        // uncovered.
        if ((stale || !c.newcomers.empty() || c.members.empty()) && budget > 0) {
            --budget;
            Rebuild r{cell, c.present};
            r.offers.insert(r.offers.end(), c.newcomers.begin(), c.newcomers.end());
            c.members.clear();
            for (int i : r.offers) c.members.push_back(offers[size_t(i)].key);
            std::sort(c.members.begin(), c.members.end());
            c.brokenSince = -1;
            for (int i : r.offers) plan.covered[size_t(i)] = 1;
            plan.rebuilds.push_back(std::move(r));
        } else if (intact) {
            for (int i : c.present) plan.covered[size_t(i)] = 1;
        }
        ++it;
    }

    // Shapes not seen for a while are forgotten.
    if (frame - lastPruned_ >= 64 || frame < lastPruned_) {
        lastPruned_ = frame;
        std::erase_if(tracks_,
                      [&](const auto& kv) { return kv.second.last < frame - 1 || kv.second.last > frame; });
    }
}

void StillChunks::clear() {
    tracks_.clear();
    chunks_.clear();
    lastPruned_ = 0;
}

}  // namespace app
