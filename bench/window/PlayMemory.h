#pragma once
#include <cstdint>
#include <string>

// The windowed game's memory after the bot has played it (--autoplay) in the
// real window, with the 2x and then the 4x textures: its peak against the
// minimal program presenting at the pace the game kept, and against the
// pictures the renderer held when play ended. Where the memory is (heap,
// libraries, shared buffers) and how it moved during play come with it.
struct PlayMemoryOptions {
    std::string game;    // the bakery binary
    std::string minimal; // bakery_minimal_window
    double minutes = 10; // of game time
    uint64_t seed = 1;
    double baselineSeconds = 5; // the minimal program's run
};

// Prints the figures; false when a run did not give them.
bool ReportPlayMemory(const PlayMemoryOptions& options);
