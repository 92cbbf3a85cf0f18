/*
 * Binds the names used in JSON data to the C++ members of the platform's components, so that a
 * loader can set fields and reach methods by text. The enum name tables and the two inset codecs
 * come first, because the registrations below them need those specializations in place.
 * RegisterPlatformTypes then makes one builder per component type and chains bindings onto it: a
 * pointer to member where a plain store will do, a lambda where the value has to go through a
 * setter. The quoted strings are the data format, so changing one breaks files that use it, while
 * a C++ member can be renamed freely.
 */
#include "platform/data/PlatformTypes.h"

#include "platform/scene/Camera.h"
#include "platform/ads/AdsTypes.h"
#include "platform/data/TypeBuilder.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/ObjectSwitch.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shortcut.h"
#include "platform/ui/Slider.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace bakery {

// The specialization has to be declared before the first code that would instantiate the template
// for this enum, which is why these tables stand above the registrations. An enumerator has no
// text form until it gets a row here.
template <>
struct EnumNames<Image::FillMethod> {
    // A static constexpr member is implicitly inline, so the table needs no definition outside the
    // struct.
    static constexpr std::pair<const char*, Image::FillMethod> members[] = {
        {"None", Image::FillMethod::None},
        {"Horizontal", Image::FillMethod::Horizontal},
        {"Vertical", Image::FillMethod::Vertical},
        {"Radial360", Image::FillMethod::Radial360}};
};
template <>
struct EnumNames<AudioBus> {
    static constexpr std::pair<const char*, AudioBus> members[] = {{"Music", AudioBus::Music},
                                                                   {"SoundEffects", AudioBus::SoundEffects}};
};
template <>
struct EnumNames<Label::HorizontalAlign> {
    static constexpr std::pair<const char*, Label::HorizontalAlign> members[] = {
        {"Left", Label::HorizontalAlign::Left},
        {"Center", Label::HorizontalAlign::Center},
        {"Right", Label::HorizontalAlign::Right}};
};
template <>
struct EnumNames<Label::VerticalAlign> {
    static constexpr std::pair<const char*, Label::VerticalAlign> members[] = {
        {"Top", Label::VerticalAlign::Top},
        {"Middle", Label::VerticalAlign::Middle},
        {"Bottom", Label::VerticalAlign::Bottom}};
};
template <>
struct EnumNames<ScrollRect::MovementType> {
    static constexpr std::pair<const char*, ScrollRect::MovementType> members[] = {
        {"Unrestricted", ScrollRect::MovementType::Unrestricted},
        {"Elastic", ScrollRect::MovementType::Elastic},
        {"Clamped", ScrollRect::MovementType::Clamped}};
};
// One value covers both axes, with the vertical part first in the name, unlike Label, which has a
// separate enum for each axis.
template <>
struct EnumNames<LayoutGroup::Alignment> {
    using A = LayoutGroup::Alignment;
    static constexpr std::pair<const char*, A> members[] = {
        {"UpperLeft", A::UpperLeft},   {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
        {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
        {"LowerLeft", A::LowerLeft},   {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight}};
};

// Four insets as [left, bottom, right, top], the order used for rects elsewhere.
template <>
struct FieldCodec<Image::Border> {
    static void Read(const nlohmann::json& j, Image::Border& out, LoadContext& ctx) {
        // The shape is checked before indexing because operator[] on a const json array does no
        // bounds check. A wrong shape is reported through ctx and leaves out as it was.
        if (!j.is_array() || j.size() != 4) {
            ctx.Fail("expected [left, bottom, right, top]");
            return;
        }
        float v[4];
        for (int i = 0; i < 4; ++i) FieldCodec<float>::Read(j[size_t(i)], v[i], ctx);
        // The values are passed by position, so this line depends on the order in which Border
        // takes them: [4, 6, 8, 10] gives left 4, bottom 6, right 8, top 10. Reordering Border's
        // members would swap edges without a compile error.
        out = {v[0], v[1], v[2], v[3]};
    }
};
template <>
struct FieldCodec<LayoutGroup::Padding> {
    // Accepts the same four-number form as the border codec, with the same early return that keeps
    // the old padding when the shape is wrong.
    static void Read(const nlohmann::json& j, LayoutGroup::Padding& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 4) {
            ctx.Fail("expected [left, bottom, right, top]");
            return;
        }
        float v[4];
        for (int i = 0; i < 4; ++i) FieldCodec<float>::Read(j[size_t(i)], v[i], ctx);
        // Assigning by name keeps the result independent of the order in which Padding declares
        // its members: [1, 2, 3, 4] gives left 1, bottom 2, right 3, top 4.
        out.left = v[0];
        out.bottom = v[1];
        out.right = v[2];
        out.top = v[3];
    }
};

namespace {

// Adds the bindings shared by types derived from Graphic. The member pointer names the base class,
// so T must derive from Graphic for it to apply.
template <typename T>
void GraphicFields(TypeBuilder<T>& b) {
    b.Field("raycastTarget", &Graphic::raycastTarget);
    // The template keyword is required because b has a dependent type; without it the < would
    // parse as less-than. The colour goes through SetColor instead of being stored directly.
    b.template Property<Color>("color", [](T& g, const Color& c) { g.SetColor(c); });
}

// Keeps the vertical and horizontal groups on one list of names, so a field added here becomes
// available to both. T must derive from LayoutGroup.
template <typename T>
void LayoutFields(TypeBuilder<T>& b) {
    b.Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("controlChildWidth", &LayoutGroup::controlChildWidth)
        .Field("controlChildHeight", &LayoutGroup::controlChildHeight)
        .Field("fitWidth", &LayoutGroup::fitWidth)
        .Field("fitHeight", &LayoutGroup::fitHeight);
}

} // namespace

void RegisterPlatformTypes(TypeRegistry& registry) {
    // The builder is held in a variable because GraphicFields takes a non-const reference, which
    // cannot bind to a temporary. Types without shared fields chain straight from Register.
    auto image = Register<Image>(registry, "Image");
    GraphicFields(image);
    image.Property<std::string>("sprite", [](Image& i, const std::string& v) { i.sprite = v; })
        .Property<Image::FillMethod>("fillMethod", [](Image& i, const Image::FillMethod& v) { i.SetFillMethod(v); })
        .Property<int>("fillOrigin", [](Image& i, const int& v) { i.SetFillOrigin(v); })
        .Property<bool>("fillClockwise", [](Image& i, const bool& v) { i.SetFillClockwise(v); })
        .Property<bool>("preserveAspect", [](Image& i, const bool& v) { i.SetPreserveAspect(v); })
        .Property<bool>("sliced", [](Image& i, const bool& v) { i.SetSliced(v); })
        .Property<Image::Border>("border", [](Image& i, const Image::Border& v) { i.SetBorder(v); })
        .Property<float>("fillAmount", [](Image& i, const float& v) { i.SetFillAmount(v); });

    auto label = Register<Label>(registry, "Label");
    GraphicFields(label);
    // SetAlignment takes both axes at once, so each alignment property passes the label's current
    // value for the other axis. With Right and then Bottom, the first call changes just the
    // horizontal axis and the second reads Right back and keeps it; the reverse order ends the
    // same way.
    label.Property<std::string>("text", [](Label& l, const std::string& v) { l.SetText(v); })
        .Property<std::string>("font", [](Label& l, const std::string& v) { l.SetFont(v); })
        .Property<float>("fontSize", [](Label& l, const float& v) { l.SetFontSize(v); })
        .Property<Label::HorizontalAlign>(
            "horizontalAlign",
            [](Label& l, const Label::HorizontalAlign& v) { l.SetAlignment(v, l.GetVerticalAlign()); })
        .Property<Label::VerticalAlign>(
            "verticalAlign", [](Label& l, const Label::VerticalAlign& v) { l.SetAlignment(l.GetHorizontalAlign(), v); })
        .Property<bool>("wrap", [](Label& l, const bool& v) { l.SetWrap(v); })
        .Property<bool>("shrinkToFit", [](Label& l, const bool& v) { l.SetShrinkToFit(v); })
        .Property<Color>("outlineColor", [](Label& l, const Color& v) { l.SetOutlineColor(v); })
        .Property<float>("outline", [](Label& l, const float& v) { l.SetOutline(v); })
        .Method("SetText", &Label::SetText);

    Register<CanvasGroup>(registry, "CanvasGroup")
        .Property<float>("alpha", [](CanvasGroup& g, const float& v) { g.SetAlpha(v); })
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

    // The interactable property and the SetInteractable method go through the same setter, so data
    // and named calls have the same effect. The colours, events and navigation links are stored
    // directly.
    Register<Button>(registry, "Button")
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("navUp", &Button::navUp)
        .Field("navDown", &Button::navDown)
        .Field("navLeft", &Button::navLeft)
        .Field("navRight", &Button::navRight)
        .Property<bool>("interactable", [](Button& b, const bool& v) { b.SetInteractable(v); })
        .Method("Click", &Button::Click)
        .Method("SetInteractable", &Button::SetInteractable);

    // The value property uses SetValueWithoutNotify, whereas the method exposed by name is
    // SetValue. Swapping the two would change what loading a slider sets off.
    Register<Slider>(registry, "Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Property<float>("value", [](Slider& s, const float& v) { s.SetValueWithoutNotify(v); })
        .Method("SetValue", &Slider::SetValue);

    // The text goes through SetText, but that setter is not registered as a method here, unlike
    // the one on Label.
    Register<InputField>(registry, "InputField")
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("hideText", &InputField::hideText)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onSubmit", &InputField::onSubmit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Property<std::string>("text", [](InputField& f, const std::string& v) { f.SetText(v); });

    // The viewport reference is handed to SetViewport, while content is a plain store. The
    // normalized positions are exposed as methods alone, so data has no field for them.
    Register<ScrollRect>(registry, "ScrollRect")
        .Field("content", &ScrollRect::content)
        .Property<Ref<GameObject>>("viewport", [](ScrollRect& s, const Ref<GameObject>& v) { s.SetViewport(v); })
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);

    auto vertical = Register<VerticalLayoutGroup>(registry, "VerticalLayoutGroup");
    LayoutFields(vertical);
    auto horizontal = Register<HorizontalLayoutGroup>(registry, "HorizontalLayoutGroup");
    LayoutFields(horizontal);

    // Has methods and no fields, so there is nothing to configure in data beyond adding the
    // component.
    Register<ObjectSwitch>(registry, "ObjectSwitch")
        .Method("Show", &ObjectSwitch::Show)
        .Method("Hide", &ObjectSwitch::Hide)
        .Method("SetActive", &ObjectSwitch::SetActive)
        .Method("Toggle", &ObjectSwitch::Toggle);

    Register<Shortcut>(registry, "Shortcut").Field("actions", &Shortcut::actions).Field("targets", &Shortcut::targets);

    Register<Camera>(registry, "Camera").Field("orthographicSize", &Camera::orthographicSize);

    // The data name is AudioSource, without the suffix of the C++ class. Volume and pan are each
    // reachable in two ways: the field writes the member directly, and the method runs the setter,
    // so work done in the setter does not happen when data sets the field.
    Register<AudioSourceComponent>(registry, "AudioSource")
        .Field("clip", &AudioSourceComponent::clip)
        .Field("bus", &AudioSourceComponent::bus)
        .Field("loop", &AudioSourceComponent::loop)
        .Field("playOnAwake", &AudioSourceComponent::playOnAwake)
        .Field("volume", &AudioSourceComponent::volume)
        .Field("pan", &AudioSourceComponent::pan)
        .Method("Play", &AudioSourceComponent::Play)
        .Method("Stop", &AudioSourceComponent::Stop)
        .Method("SetPan", &AudioSourceComponent::SetPan)
        .Method("SetVolume", &AudioSourceComponent::SetVolume);

    // These calls add further types to the same registry, so their names share one set with those
    // above.
    RegisterAnimationTypes(registry);
    RegisterAdsTypes(registry);
}

} // namespace bakery
