// Which of the world's shapes stand still, gathered by ground cells into chunks that draw in one go.
// A software renderer pays for every instance of an instanced draw nearly as for a draw of its own
// (SwiftShader runs each instance as a draw), so a town of five hundred walls and crates costs it more
// in instances than in pixels. The frame output names no shape, so shapes are known from frame to frame
// by a digest of what is drawn (mesh, surface, colour, matrix). A shape that has looked the same for
// kSettleFrames frames joins its cell's chunk. A chunk draws only while every one of its shapes is there
// as it was; once broken for kSettleFrames (a crate shot away, a prop fading by the camera, the far edge
// of the view moving on) it is gathered afresh from what is still there.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace app {

class StillChunks {
public:
    static constexpr int kSettleFrames = 30;
    // Chunks gathered in one frame at most, so that a new scene settles over a few frames.
    static constexpr int kRebuildsPerFrame = 8;

    // A shape the frame offers for merging: its digest and the ground cell it stands in.
    struct Offer {
        uint64_t key;
        int64_t cell;
    };
    // A chunk to be made afresh from these offers (indices into the frame's offers).
    struct Rebuild {
        int64_t cell;
        std::vector<int> offers;
    };
    struct Plan {
        std::vector<char> covered;  // per offer: drawn by a chunk this frame, not on its own
        std::vector<Rebuild> rebuilds;
        std::vector<int64_t> dropped;  // cells whose chunks are gone
    };

    // Takes a frame's offers and says what chunks draw them. Frames count up; a frame offered twice (a
    // picture drawn again) is taken as the same shapes seen again.
    void update(int64_t frame, const std::vector<Offer>& offers, Plan& plan);
    void clear();
    size_t chunkCount() const { return chunks_.size(); }

private:
    struct Track {
        int64_t since, last;
        uint64_t update;  // the last update that saw it, to tell a shape drawn twice in one frame
    };
    struct Chunk {
        std::vector<uint64_t> members;  // sorted
        int64_t brokenSince = -1;
        // This frame's offers in the cell: those that are members, and settled ones that are not.
        std::vector<int> present, newcomers;
    };
    bool isMember(const Chunk& c, uint64_t key) const;

    std::unordered_map<uint64_t, Track> tracks_;
    std::unordered_map<int64_t, Chunk> chunks_;
    int64_t lastPruned_ = 0;
    uint64_t updates_ = 0;
};

}  // namespace app
