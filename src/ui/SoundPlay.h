#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace bakery {

// Lets authored buttons and animation events play a sound by name.
class SoundPlay : public Component {
public:
    bool WantsUpdate() const override { return false; }

    void Play(const std::string& hashname);
};

} // namespace bakery
