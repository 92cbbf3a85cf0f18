#include "support/GlobalStateGuard.h"

#include "core/GamePrefs.h"
#include "platform/ads/AdvertisingService.h"
#include "platform/net/Reachability.h"
#include "platform/system/Application.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioService.h"
#include "platform/content/AssetStore.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBackups.h"
#include "platform/system/Browser.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"
#include "platform/system/ResettableStatics.h"
#include "platform/system/Screen.h"
#include "platform/system/ScreenCapture.h"
#include "platform/net/HttpClient.h"
#include "platform/content/ArchiveLoader.h"

namespace bakery::test {

GlobalStateGuard::GlobalStateGuard() {
    // With two nested guards the depth goes 0, 1, 2, 1, 0: ResetAll runs on the first step up and
    // the last step down, and the inner guard touches nothing.
    if (depth_++ == 0) ResetAll();
}

GlobalStateGuard::~GlobalStateGuard() {
    if (--depth_ == 0) ResetAll();
}

void GlobalStateGuard::ResetAll() {
    TypeRegistry::Global().Clear();
    TemplateLibrary::Global().Clear();
    AnimationLibrary::Global().Clear();
    HttpClient::SetCurrent(nullptr);
    ArchiveLoader::SetCurrent(nullptr);
    AudioService::Set(nullptr);
    PreferenceStore::SetCurrent(nullptr);
    SaveBackups::SetCurrent(nullptr);
    Browser::AllowLaunch(false);
    Browser::SetLauncher("xdg-open");
    Browser::ClearOpened();
    ScreenCapture::Install({});
    AssetStore::Current().UnmountAll();
    Screen::Set(800, 480, false);
    Screen::SetSleepTimeout(0);
    Random::Current().Seed(5489u);
    Paths::SetDataDirOverride("");
    // Every static the game and the engine registered beside its definition.
    ResetStatics();
    AdvertisingService::SetCurrent(nullptr);
    Reachability::Force(std::nullopt);
    Application::ClearQuitRequest();
    EndDiscardedSession();
    Log::Clear();
    Log::SetEcho(true);
}

} // namespace bakery::test
