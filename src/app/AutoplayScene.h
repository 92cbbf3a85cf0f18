#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bakery {

class GameObject;

// How the bot reads the scene: by the names and texts a player would go by.
namespace autoplay {

// The first object called `name` anywhere under `root`, shown or not.
GameObject* Named(GameObject& root, const std::string& name);
// Every object called `name` under `root` whose own switch and every switch between
// it and `root` are on: what the root shows once it is itself on screen.
void CollectNamed(GameObject& root, const std::string& name, std::vector<GameObject*>& out);
// "TOTAL: $1,180.50" → 118050, "$8" → 800; -1 without an amount.
int64_t CentsIn(const std::string& text);

} // namespace autoplay
} // namespace bakery
