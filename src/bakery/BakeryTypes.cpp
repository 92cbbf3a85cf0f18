#include "bakery/BakeryTypes.h"

#include "bakery/GuideIndicator.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {

void RegisterBakeryTypes(TypeRegistry& registry) {
    Register<GuideIndicator>(registry, "GuideIndicator")
        .Field("hashName", &GuideIndicator::hashName)
        .Field("requiredHash", &GuideIndicator::requiredHash)
        .Field("requiredLevel", &GuideIndicator::requiredLevel)
        .Field("active", &GuideIndicator::active)
        .Field("delayTime", &GuideIndicator::delayTime)
        .Field("delayEvent", &GuideIndicator::delayEvent)
        .Field("content", &GuideIndicator::content)
        .Method("TriggerComplete", static_cast<void (GuideIndicator::*)()>(&GuideIndicator::TriggerComplete))
        .Method("TriggerCompleteHash",
                static_cast<void (GuideIndicator::*)(const std::string&)>(&GuideIndicator::TriggerComplete))
        .Method("TriggerCompleteIf", &GuideIndicator::TriggerCompleteIf)
        .Method("UpdateIndicators", &GuideIndicator::UpdateIndicators)
        .Method("Init", &GuideIndicator::Init);
    RegisterCounterTypes(registry);
}

} // namespace bakery
