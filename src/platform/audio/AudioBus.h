#pragma once

namespace bakery {

// The two groups the mixer sets levels for.
enum class AudioBus { Music, SoundEffects };

} // namespace bakery
