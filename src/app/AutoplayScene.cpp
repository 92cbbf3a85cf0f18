/*
 * Helpers that walk the object tree by name and read money amounts out of shown texts.
 */
#include "app/AutoplayScene.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace bakery::autoplay {

// Depth first: a child's whole subtree is searched before its next sibling, and the root itself is
// not tested.
GameObject* Named(GameObject& root, const std::string& name) {
    for (const auto& child : root.Children()) {
        if (child->name == name) return child.get();
        if (GameObject* found = Named(*child, name)) return found;
    }
    return nullptr;
}

void CollectNamed(GameObject& root, const std::string& name, std::vector<GameObject*>& out) {
    for (const auto& child : root.Children()) {
        if (!child->ActiveSelf()) continue;
        if (child->name == name) out.push_back(child.get());
        CollectNamed(*child, name, out);
    }
}

int64_t CentsIn(const std::string& text) {
    const size_t dollar = text.find('$');
    if (dollar == std::string::npos) return -1;
    int64_t cents = 0;
    // -1 means no point seen yet, then it counts decimals: "$8.5" stops at 85 with one decimal and
    // is padded to 850. A "$" without digits gives 0, not -1.
    int decimals = -1;
    for (size_t i = dollar + 1; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == ',') continue;
        if (ch == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (ch < '0' || ch > '9' || decimals == 2) break;
        cents = cents * 10 + (ch - '0');
        if (decimals >= 0) ++decimals;
    }
    for (int d = std::max(decimals, 0); d < 2; ++d) cents *= 10;
    return cents;
}

} // namespace bakery::autoplay
