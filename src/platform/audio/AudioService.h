#pragma once
#include <string>

namespace bakery {

class AudioSystem;

// The audio system of the run: SdlAudio with a window, NullAudio headless and in
// tests. The program sets it before the first scene and clears it only after the
// last scene is gone, since every source must die before the system that made it.
class AudioService {
public:
    static AudioSystem* Current();
    // Also forgets which clips were found missing: a new system starts afresh.
    static void Set(AudioSystem* audio);

    // Makes sure the current system holds `clip`, reading "sounds/<clip>.ogg" from
    // the shared asset store the first time. A clip that is not there (or cannot be
    // read) is reported once and then stays silent without further look-ups.
    static bool PrepareClip(const std::string& clip);
};

} // namespace bakery
