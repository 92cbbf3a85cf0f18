/*
 * Makes the UI components known to a type registry by name, with the fields that data can fill and
 * the methods that can be called by name. Two FieldCodec specialisations read the small structs
 * that some components hold in lists: AspectRatioToScale for RescaleForAspectRatio and SoundLink
 * for SoundManager. They have to stand before RegisterUiTypes, whose registrations need them.
 * Members that the components work out while running are mostly left unregistered.
 */
#include "ui/UiTypes.h"

#include "platform/anim/Animator.h"
#include "platform/data/TypeBuilder.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "ui/ButtonEnableDelay.h"
#include "ui/DelayEvent.h"
#include "ui/Fade.h"
#include "ui/ImageCycle.h"
#include "ui/ParallaxMover.h"
#include "ui/RescaleForAspectRatio.h"
#include "ui/ScaleCamera.h"
#include "ui/ScrollHelpers.h"
#include "ui/BarChart.h"
#include "ui/Settings.h"
#include "ui/StatisticsScreen.h"
#include "ui/UiScale.h"
#include "ui/SoundCameraPan.h"
#include "ui/SoundManager.h"
#include "ui/SoundPlay.h"
#include "ui/ScrollMoreHint.h"
#include "ui/TakeScreenshot.h"

namespace bakery {

// Reads a pair written as an array, so [1.5, 0.9] sets aspectratio to 1.5 and scale to 0.9. Any
// other shape is reported and leaves the entry as it was.
template <>
struct FieldCodec<AspectRatioToScale> {
    static void Read(const nlohmann::json& j, AspectRatioToScale& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2) {
            ctx.Fail("expected [aspect ratio, scale]");
            return;
        }
        FieldCodec<float>::Read(j[0], out.aspectratio, ctx);
        FieldCodec<float>::Read(j[1], out.scale, ctx);
    }
};

// Reads one row of the sound table from an object that must have both keys. The check comes first
// because indexing a const JSON object with a missing key is undefined behaviour.
template <>
struct FieldCodec<SoundLink> {
    static void Read(const nlohmann::json& j, SoundLink& out, LoadContext& ctx) {
        if (!j.is_object() || !j.contains("hashName") || !j.contains("audioSource")) {
            ctx.Fail("a sound link needs \"hashName\" and \"audioSource\"");
            return;
        }
        // There is no return after a report here, unlike above: each stray key gets its own
        // message.
        for (const auto& [k, _] : j.items())
            if (k != "hashName" && k != "audioSource") ctx.Fail("unknown key \"" + k + "\" in a sound link");
        FieldCodec<std::string>::Read(j["hashName"], out.hashName, ctx);
        FieldCodec<Ref<AudioSourceComponent>>::Read(j["audioSource"], out.audioSource, ctx);
    }
};

// The strings are the names by which types and members are looked up, separate from the C++
// identifiers. Renaming a member leaves its string alone, while changing a string breaks whatever
// uses the old one.
void RegisterUiTypes(TypeRegistry& registry) {
    Register<ButtonEnableDelay>(registry, "ButtonEnableDelay")
        .Field("delay", &ButtonEnableDelay::delay)
        .Field("showDebugMessages", &ButtonEnableDelay::showDebugMessages);
    Register<DelayEvent>(registry, "DelayEvent")
        .Field("delayTime", &DelayEvent::delayTime)
        .Field("startTimerOnEnable", &DelayEvent::startTimerOnEnable)
        .Field("triggerOnStart", &DelayEvent::triggerOnStart)
        .Field("triggerOnEnd", &DelayEvent::triggerOnEnd)
        .Method("StartTimer", &DelayEvent::StartTimer);
    // Calling invokeEvent by name raises triggerEvent, which makes this component a relay from an
    // animation to authored actions.
    Register<AnimationExitTransitionAssist>(registry, "AnimationExitTransitionAssist")
        .Field("triggerEvent", &AnimationExitTransitionAssist::triggerEvent)
        .Method("invokeEvent", &AnimationExitTransitionAssist::invokeEvent);
    // Without `hint` the component does nothing; without `scrollRect` it keeps the hint hidden.
    Register<ScrollMoreHint>(registry, "ScrollMoreHint")
        .Field("scrollRect", &ScrollMoreHint::scrollRect)
        .Field("hint", &ScrollMoreHint::hint);
    // Refresh simply runs Init again. ChangeScrollToObject and savedOffset are not registered, so
    // they remain for code.
    Register<ScrollDefault>(registry, "ScrollDefault")
        .Field("scrollRect", &ScrollDefault::scrollRect)
        .Field("scrollToObject", &ScrollDefault::scrollToObject)
        .Field("contentPos", &ScrollDefault::contentPos)
        .Field("horizontal", &ScrollDefault::horizontal)
        .Method("Refresh", &ScrollDefault::Refresh);
    // The drag callbacks need no entry, being overrides of the DragHandler interface.
    Register<PassDrag>(registry, "PassDrag").Field("scrollRect", &PassDrag::scrollRect);
    // imageID is part of the preference key, so two cycles with the same ID share one saved
    // choice. index is left out because Start loads it from the store.
    Register<ImageCycle>(registry, "ImageCycle")
        .Field("imageID", &ImageCycle::imageID)
        .Field("mainImage", &ImageCycle::mainImage)
        .Field("images", &ImageCycle::images)
        .Method("CycleImage", &ImageCycle::CycleImage);
    // Awake copies `start` into alpha, so the fields must be filled before it runs. With the
    // defaults (3 s, from 1 to 0), alpha is 0.5 after 1.5 s.
    Register<Fade>(registry, "Fade")
        .Field("duration", &Fade::duration)
        .Field("start", &Fade::start)
        .Field("end", &Fade::end);

    // `cam` is not registered, so data cannot name the camera here.
    Register<ScaleCamera>(registry, "ScaleCamera")
        .Field("targetWidth", &ScaleCamera::targetWidth)
        .Field("maxHeight", &ScaleCamera::maxHeight)
        .Field("pixelsToUnits", &ScaleCamera::pixelsToUnits);
    Register<PixelPerfectCamera>(registry, "PixelPerfectCamera")
        .Field("pixelsToUnits", &PixelPerfectCamera::pixelsToUnits);
    // The list's elements go through the codec above, each as an array of two numbers.
    Register<RescaleForAspectRatio>(registry, "RescaleForAspectRatio")
        .Field("aspectRatios", &RescaleForAspectRatio::aspectRatios);
    Register<HideOnAspectRatio>(registry, "HideOnAspectRatio")
        .Field("aspectRatio", &HideOnAspectRatio::aspectRatio)
        .Field("hideIfGreater", &HideOnAspectRatio::hideIfGreater)
        .Field("objToHide", &HideOnAspectRatio::objToHide);
    // offset, haveOffset and newXpos are not registered, so data sets only the reference, the
    // distance and the keepPosition switch.
    Register<ParallaxMover>(registry, "ParallaxMover")
        .Field("referenceObject", &ParallaxMover::referenceObject)
        .Field("distance", &ParallaxMover::distance)
        .Field("keepPosition", &ParallaxMover::keepPosition);
    // Has nothing to set: the component reacts to the Space key by itself.
    Register<TakeScreenshot>(registry, "TakeScreenshot");

    // PlaySound takes the first link with a matching name, so a later duplicate is never reached.
    // The table needs a "button" entry, which the settings screen plays by name.
    Register<SoundManager>(registry, "SoundManager").Field("sounds", &SoundManager::sounds);
    Register<SoundPlay>(registry, "SoundPlay").Method("Play", &SoundPlay::Play);
    // currentAudio is left out because Awake takes it from the same object. The caps must differ,
    // as Remap divides by their difference.
    Register<SoundCameraPan>(registry, "SoundCameraPan")
        .Field("debug", &SoundCameraPan::debug)
        .Field("leftCap", &SoundCameraPan::leftCap)
        .Field("rightCap", &SoundCameraPan::rightCap);

    Register<UiScale>(registry, "UiScale").Field("fitTo", &UiScale::fitTo).Field("margin", &UiScale::margin);
    Register<BarChart>(registry, "BarChart")
        .Field("horizontal", &BarChart::horizontal)
        .Field("font", &BarChart::font)
        .Field("fontSize", &BarChart::fontSize)
        .Field("textColor", &BarChart::textColor)
        .Field("axisColor", &BarChart::axisColor)
        .Field("gridColor", &BarChart::gridColor)
        .Field("seriesColors", &BarChart::seriesColors)
        .Field("axisMargin", &BarChart::axisMargin)
        .Field("nameMargin", &BarChart::nameMargin)
        .Field("valueMargin", &BarChart::valueMargin)
        .Field("tickPrefix", &BarChart::tickPrefix)
        .Field("minimumTop", &BarChart::minimumTop)
        .Field("gridLines", &BarChart::gridLines)
        .Field("wholeNumbers", &BarChart::wholeNumbers)
        .Field("emptyText", &BarChart::emptyText);
    // Refresh is not registered, so by name the screen can only be opened and closed.
    Register<StatisticsScreen>(registry, "StatisticsScreen")
        .Field("screen", &StatisticsScreen::screen)
        .Field("popupAnimator", &StatisticsScreen::popupAnimator)
        .Field("revenueChart", &StatisticsScreen::revenueChart)
        .Field("bestSellersChart", &StatisticsScreen::bestSellersChart)
        .Field("customersChart", &StatisticsScreen::customersChart)
        .Field("todayTitle", &StatisticsScreen::todayTitle)
        .Field("todayFigures", &StatisticsScreen::todayFigures)
        .Method("ButtonOpen", &StatisticsScreen::ButtonOpen)
        .Method("ButtonClose", &StatisticsScreen::ButtonClose);
    // The class is qualified to tell it from bakery::Settings, but its registered name is plain
    // "Settings". OnEnable already connects both sliders to the volume methods, so an authored
    // event wired to them as well would run them twice per move. ConfirmResetGame is deliberately
    // reached only through the popup of ButtonResetGame, not by name.
    Register<ui::Settings>(registry, "Settings")
        .Field("musicVolSlider", &ui::Settings::musicVolSlider)
        .Field("sfxVolSlider", &ui::Settings::sfxVolSlider)
        .Field("productName", &ui::Settings::productName)
        .Field("versionText", &ui::Settings::versionText)
        .Field("graphicQualityActive", &ui::Settings::graphicQualityActive)
        .Field("graphicQualityInactive", &ui::Settings::graphicQualityInactive)
        .Field("btnGraphicQualityLow", &ui::Settings::btnGraphicQualityLow)
        .Field("btnGraphicQualityMedium", &ui::Settings::btnGraphicQualityMedium)
        .Field("btnGraphicQualityHigh", &ui::Settings::btnGraphicQualityHigh)
        .Field("uiScaleText", &ui::Settings::uiScaleText)
        .Field("textSizeText", &ui::Settings::textSizeText)
        .Method("ButtonUiScaleDown", &ui::Settings::ButtonUiScaleDown)
        .Method("ButtonUiScaleUp", &ui::Settings::ButtonUiScaleUp)
        .Method("ButtonTextSizeDown", &ui::Settings::ButtonTextSizeDown)
        .Method("ButtonTextSizeUp", &ui::Settings::ButtonTextSizeUp)
        .Method("UpdateMusicVolume", &ui::Settings::UpdateMusicVolume)
        .Method("UpdateSoundEffectsVolume", &ui::Settings::UpdateSoundEffectsVolume)
        .Method("ButtonGraphicQualityLow", &ui::Settings::ButtonGraphicQualityLow)
        .Method("ButtonGraphicQualityMedium", &ui::Settings::ButtonGraphicQualityMedium)
        .Method("ButtonGraphicQualityHigh", &ui::Settings::ButtonGraphicQualityHigh)
        .Method("ButtonResetGame", &ui::Settings::ButtonResetGame)
        .Method("ButtonWebsite", &ui::Settings::ButtonWebsite)
        .Method("ButtonFeedback", &ui::Settings::ButtonFeedback);
}

} // namespace bakery
