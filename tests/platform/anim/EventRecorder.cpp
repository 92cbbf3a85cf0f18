/*
 * Registers the recorder's methods under text names, so that animation events, which name their
 * method as text, can be matched to them.
 */
#include "platform/anim/AnimFixture.h"
#include "platform/data/TypeBuilder.h"

namespace bakery::test {

void RegisterEventRecorder(TypeRegistry& registry) {
    Register<EventRecorder>(registry, "EventRecorder")
        .Method("Mark", &EventRecorder::Mark)
        .Method("Count", &EventRecorder::Count)
        .Method("Flag", &EventRecorder::Flag)
        .Method("Fraction", &EventRecorder::Fraction)
        .Method("Hide", &EventRecorder::Hide);
}

} // namespace bakery::test
