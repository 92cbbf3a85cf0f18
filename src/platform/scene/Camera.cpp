/*
 * Converts the object's layout position to world units and finds the main camera, passing over
 * tagged objects without a Camera before falling back to the scene's first one.
 */
#include "platform/scene/Camera.h"

#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Screen.h"

namespace bakery {

float Camera::Aspect() const { return float(Screen::Width()) / float(Screen::Height()); }

Vec2 Camera::Position() const {
    const Vec2 p = GetGameObject()->rect.WorldPosition();
    return {p.x / 100.0f, p.y / 100.0f};
}

Camera* Camera::Main() {
    // Null without an engine or an active scene.
    Engine* engine = Engine::Current();
    if (!engine || !engine->ActiveScene()) return nullptr;
    for (GameObject* o : engine->ActiveScene()->FindWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>()) return c;
    return engine->ActiveScene()->FindFirst<Camera>();
}

} // namespace bakery
