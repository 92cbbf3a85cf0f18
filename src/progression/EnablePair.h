#pragma once
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

// One object an upgrade governs: shown once the upgrade is bought, or, reversed,
// shown only until then. The upgrade is named by its hash name.
struct EnablePair {
    Ref<GameObject> enableObject;
    std::string necessaryUpgrade;
    bool reverse = false;
};

} // namespace bakery
