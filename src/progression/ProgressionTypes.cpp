#include "progression/ProgressionTypes.h"

#include "platform/data/TypeBuilder.h"
#include "progression/UpgradeEnable.h"
#include "ui/ScrollHelpers.h"

namespace bakery {

// {"enableObject": path, "necessaryUpgrade": hash name, "reverse": false}
template <>
struct FieldCodec<EnablePair> {
    static void Read(const nlohmann::json& j, EnablePair& out, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail(std::string("expected {\"enableObject\": .., \"necessaryUpgrade\": ..}, found ") + JsonTypeName(j));
            return;
        }
        for (const auto& [key, value] : j.items()) {
            if (key == "enableObject") FieldCodec<Ref<GameObject>>::Read(value, out.enableObject, ctx);
            else if (key == "necessaryUpgrade") FieldCodec<std::string>::Read(value, out.necessaryUpgrade, ctx);
            else if (key == "reverse") FieldCodec<bool>::Read(value, out.reverse, ctx);
            else ctx.Fail("unknown enable pair field \"" + key + "\"");
        }
        if (out.necessaryUpgrade.empty()) ctx.Fail("an enable pair needs its \"necessaryUpgrade\"");
    }
};

void RegisterProgressionTypes(TypeRegistry& registry) {
    Register<UpgradeEnable>(registry, "UpgradeEnable")
        .Field("pairs", &UpgradeEnable::pairs)
        .Field("scrollDefault", &UpgradeEnable::scrollDefault);
}

} // namespace bakery
