#pragma once

namespace bakery::test {

// Puts every process-wide setting back to how the game starts, when made and again
// when destroyed: registries and libraries empty, no services, audio, preference
// store or capturer installed, the shared asset store unmounted, the default screen,
// the shared random seed, an empty log that echoes, no data folder override.
// Fixtures hold it as their first member (or base) so it outlives what they build.
// Guards nest: only the outermost one resets, so a test may set something up
// before it builds a fixture by making its own guard first.
class GlobalStateGuard {
public:
    GlobalStateGuard();
    ~GlobalStateGuard();
    GlobalStateGuard(const GlobalStateGuard&) = delete;
    GlobalStateGuard& operator=(const GlobalStateGuard&) = delete;

    static void ResetAll();

private:
    static inline int depth_ = 0;
};

} // namespace bakery::test
