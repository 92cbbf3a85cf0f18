#pragma once
#include <cstdint>

namespace bakery {

// The only clock of the game: it moves by each frame's elapsed seconds and
// stands still while the game is closed.
struct GameClock {
    double time = 0;     // seconds of game time since start
    float deltaTime = 0; // elapsed seconds of the current frame
    uint64_t frame = 0;  // number of the current frame, from 1

    void Advance(float dt) {
        deltaTime = dt;
        time += dt;
        ++frame;
    }
};

} // namespace bakery
