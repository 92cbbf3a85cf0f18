/*
 * Fetches the manifest, then loads content archives by name and mounts them in the asset store.
 * Init picks a texture variant, builds the download path and starts LoadManifest; until
 * TakeManifest has stored a manifest, isReady is false and LoadScene's sequence waits. LoadBundle
 * then starts a coroutine for the archive, and callers poll IsBundleLoaded, because bundles is
 * filled only once the archive has arrived. Its keys are names resolved by RemapVariantName, so
 * lookups must resolve the name first. Unfinished requests sit in inFlight_ so that UnloadBundles
 * can cancel them.
 */
#include "online/AssetManager.h"

#include "core/GamePrefs.h"
#include "platform/system/AppInfo.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveLoader.h"
#include "platform/content/ArchiveManifest.h"
#include "platform/content/ArchiveSource.h"
#include "platform/content/AssetStore.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SharedInstance.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Screen.h"

#include "platform/storage/Settings.h"

namespace bakery {

AssetManager* AssetManager::SharedInstance() {
    static bakery::SharedInstance<AssetManager> shared;
    return shared.Get();
}

const std::vector<std::pair<std::string, std::string>>& AssetManager::RequestHeaders() {
    static const std::vector<std::pair<std::string, std::string>> headers{
        {"Accept", "*/*"}, {"Accept-Encoding", "gzip, deflate"}, {"User-Agent", "runscope/0.1"}};
    return headers;
}

void AssetManager::Awake() {
    if (Label* l = versionText.Get()) l->SetText("Version " + AppInfo::Version());
    Init();
}

void AssetManager::Init() {
    // The one carried over from an earlier loading scene stays; a newcomer goes.
    if (AssetManager* kept = SharedInstance(); kept && kept != this) {
        // Returning here keeps a newcomer from requesting the manifest a second time. Its own
        // bundles map is still empty, so its UnloadBundles unmounts nothing that the kept manager
        // loaded.
        GetGameObject()->Destroy();
        return;
    }
    GetGameObject()->DontDestroyOnLoad();
    DisplayLoading();

    bundleVariants = {ChooseVariant()};
    Log::Info("Asset Bundle Platform: " + platform);
    const Settings& s = Settings::Current();
    // Settings fill in only the parts left empty on the component; a value already set there wins.
    if (bundleUrl.empty()) bundleUrl = s.ArchiveBase();
    if (bundleDirectory.empty()) bundleDirectory = s.archiveDirectory;
    if (bundleVersion.empty()) bundleVersion = s.archiveVersion;
    // The closing slash matters, since archive names are appended directly. With directory "d",
    // version "v" and platform "Android" the path ends in "/d/v/Android/", and RequestManifest
    // asks for "/d/v/Android/Android" under the base.
    pathToBundles = bundleUrl + "/" + bundleDirectory + "/" + bundleVersion + "/" + platform + "/";
    bundles.clear();
    StartCoroutine(LoadManifest());
}

// Decides in the order pinned setting, stored choice, then screen. The pinned setting returns
// before the preferences are touched, so the stored choice is back in force once the pin is
// removed.
std::string AssetManager::ChooseVariant() {
    auto pick = [](const char* v) {
        Log::Info(std::string("Switching Platform to ") + v + " Resolution");
        return std::string(v);
    };
    // An installation may pin the variant; the player's choice is then left alone.
    const std::string forced = Settings::Current().textureVariant;
    if (!forced.empty()) return pick(forced.c_str());

    PreferenceStore& prefs = GamePrefs();
    const int quality = prefs.GetInt("GraphicQuality", 0);
    if (quality == 1) return pick("1x");
    if (quality == 2) return pick("2x");
    if (quality == 4) return pick("4x");

    // Reached when nothing is stored (0) or the stored number is not 1, 2 or 4. The result is
    // saved below, so the next run takes the stored branch and does not measure the screen again.
    Log::Info("Assigning new graphic quality level...");
    std::string variant;
    if (Screen::IsHandheld()) {
        const int width = Screen::Width();
        // With the default limits of 800 and 1920, a width of 1280 gives "2x", 1920 gives "4x" and
        // 799 gives "1x".
        variant = pick(width >= Resolution4x ? "4x" : width >= Resolution2x ? "2x" : "1x");
    } else {
        Log::Info("Not a handheld device -> Switching Platform to 4x Resolution");
        variant = "4x";
    }
    Log::Info("Saving graphic quality level");
    prefs.SetInt("GraphicQuality", variant == "4x" ? 4 : variant == "2x" ? 2 : 1);
    prefs.Flush();
    return variant;
}

namespace {

Result<ArchiveManifest> ReadManifest(Archive& archive) {
    auto text = archive.ReadText(ArchiveManifest::kEntryName);
    if (!text)
        return Result<ArchiveManifest>::Fail("no " + std::string(ArchiveManifest::kEntryName) +
                                             " in the manifest archive");
    return ArchiveManifest::Parse(*text);
}

} // namespace

std::shared_ptr<ArchiveRequest> AssetManager::RequestManifest(bool fresh) {
    ArchiveLoader* loader = ArchiveLoader::Current();
    // Parses the archive only to report whether its manifest can be read; the parsed result is
    // dropped here, and TakeManifest parses it again to keep it.
    auto check = [](Archive& archive) -> Status {
        Result<ArchiveManifest> read = ReadManifest(archive);
        return read ? Status() : Status::Fail("There was an error loading manifest: " + read.Error());
    };
    auto req = loader->FetchVersion(pathToBundles + platform, manifestVersion, RequestHeaders(), check, fresh);
    // Callers erase the request from this list once it is done, so what remains is what
    // UnloadBundles has to cancel.
    inFlight_.push_back(req);
    return req;
}

// The stored manifest is replaced only after a successful parse, so a failed second read leaves
// the earlier one in place.
bool AssetManager::TakeManifest(const ArchiveRequest& req) {
    if (!req.error.empty() || !req.archive) {
        Log::Error(req.error.empty() ? "no manifest archive" : req.error);
        return false;
    }
    Result<ArchiveManifest> read = ReadManifest(*req.archive);
    if (!read) {
        Log::Error("There was an error loading manifest: " + read.Error());
        return false;
    }
    manifest = std::make_shared<ArchiveManifest>(std::move(read).Value());
    return true;
}

Task AssetManager::LoadManifest() {
    Log::Info("Loading Manifest");
    ArchiveLoader* loader = ArchiveLoader::Current();
    if (!loader) {
        Log::Error("No archive loader in this run");
        DisplayError();
        co_return;
    }
    auto req = RequestManifest(false);
    while (!req->isDone) co_await NextFrame{};
    std::erase(inFlight_, req);
    // The steps after the manifest (taking it, then the loading scene's sequence)
    // each wait a frame and nothing else.
    if (Engine* e = Engine::Current()) e->Hurry();
    co_await NextFrame{};
    if (TakeManifest(*req)) {
        Log::Info("Manifest loaded successfully");
        if (Engine* e = Engine::Current()) e->Hurry();
    } else {
        DisplayError();
    }
}

// True means the archive is already loaded. False means only that loading has been started, and
// the caller has to poll IsBundleLoaded; the downloading panel is shown unless the device cache
// holds the archive.
bool AssetManager::LoadBundle(const std::string& bundleName) {
    if (IsBundleLoaded(bundleName)) return true;
    const std::string resolved = RemapVariantName(bundleName);
    ArchiveLoader* loader = ArchiveLoader::Current();
    // The cached copy is the resolved archive, so its own hash is the one to ask for.
    if (!loader || !manifest || !loader->IsCached(pathToBundles + resolved, manifest->Hash(resolved)))
        DisplayDownloading();
    StartCoroutine(LoadBundleCoroutine(bundleName));
    return false;
}

bool AssetManager::IsBundleLoaded(const std::string& bundleName) const {
    return bundles.count(RemapVariantName(bundleName)) > 0;
}

std::optional<std::string> AssetManager::GetAssetFromBundle(const std::string& bundleName,
                                                            const std::string& assetName) {
    // The check has to come first, because operator[] on the map would insert a null archive for a
    // missing name and IsBundleLoaded would then count it as loaded.
    if (!IsBundleLoaded(bundleName)) return std::nullopt;
    return bundles[RemapVariantName(bundleName)]->ReadText(assetName);
}

std::optional<std::pair<std::string, std::string>> AssetManager::LoadedFrom(const std::string& family) const {
    if (!manifest) return std::nullopt;
    // A name without a dot is compared whole, since substr up to npos keeps all of it; "textures"
    // matches the key "textures.2x".
    for (const auto& [name, archive] : bundles)
        if (name == family || name.substr(0, name.find('.')) == family)
            return std::make_pair(pathToBundles + name, manifest->Hash(name));
    return std::nullopt;
}

// Swaps the variant in a name for the first one in bundleVariants that the manifest lists. With
// "2x" chosen, "textures.4x" becomes "textures.2x" if that is listed. Names that are not variants,
// names with no listed match and calls made before the manifest is in come back unchanged.
std::string AssetManager::RemapVariantName(const std::string& assetBundleName) const {
    if (!manifest) return assetBundleName;
    const auto& variants = manifest->VariantArchives();
    if (std::find(variants.begin(), variants.end(), assetBundleName) == variants.end()) return assetBundleName;
    const std::string base = assetBundleName.substr(0, assetBundleName.find('.'));
    for (const std::string& v : bundleVariants) {
        const std::string candidate = base + "." + v;
        for (const std::string& listed : variants)
            if (listed == candidate && listed.rfind(base, 0) == 0) return candidate;
    }
    return assetBundleName;
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
Task AssetManager::LoadBundleCoroutine(std::string bundleName) {
    if (IsBundleLoaded(bundleName) || !manifest) co_return;
    // Dependencies are loaded one at a time, each through this same coroutine, and the archive
    // itself is requested only when they are all in bundles.
    for (const std::string& dep : manifest->Dependencies(bundleName)) {
        if (IsBundleLoaded(dep)) continue;
        StartCoroutine(LoadBundleCoroutine(dep));
        while (!IsBundleLoaded(dep)) {
            // A failed dependency leaves the error panel up; nothing more happens until retry.
            if (errorContainer && errorContainer->ActiveSelf()) co_return;
            co_await NextFrame{};
        }
    }
    const std::string name = RemapVariantName(bundleName);
    if (!manifest->Contains(name)) {
        Log::Error("Archive '" + name + "' is not in the manifest; it is not loaded");
        DisplayError("Part of the game content is missing.\nPlease try again later.");
        co_return;
    }
    const std::string hash = manifest->Hash(name);
    Log::Info("Beginning to load " + name + " / " + hash);
    auto req = ArchiveLoader::Current()->Fetch(pathToBundles + name, hash, RequestHeaders());
    inFlight_.push_back(req);
    while (!req->isDone) {
        if (Slider* bar = progressBar.Get()) bar->SetValue(req->Progress());
        co_await NextFrame{};
    }
    // The loop ends without showing the last progress, so the bar is filled here, after a failed
    // request too.
    if (Slider* bar = progressBar.Get()) bar->SetValue(1);
    std::erase(inFlight_, req);
    Log::Info("Response Code: " + std::to_string(req->statusCode));
    // The flag stays set, so one manager rereads the manifest once at most; a later mismatch falls
    // through to the error panel below.
    if (req->hashMismatch && !manifestReread_) {
        // The content changed on the server under the same version: the cached
        // manifest is out of date, so read it again from the server, once.
        manifestReread_ = true;
        Log::Warning(req->error + "; reading the manifest again from the server");
        auto again = RequestManifest(true);
        while (!again->isDone) co_await NextFrame{};
        std::erase(inFlight_, again);
        if (!TakeManifest(*again)) {
            DisplayError();
            co_return;
        }
        // Starts over with the name as first asked for, so the variant and the hash are both
        // looked up in the new manifest.
        StartCoroutine(LoadBundleCoroutine(bundleName));
        co_return;
    }
    // An error does not end the coroutine. With no archive in the request, the name stays out of
    // bundles and whoever polls for it keeps waiting.
    if (!req->error.empty()) {
        Log::Error(req->error);
        if (req->hashMismatch) DisplayError("The server's content does not match.\nPlease try again later.");
        else DisplayError();
        co_await NextFrame{};
    }
    if (req->archive) {
        // Recording and mounting happen with no wait between them, so code that sees the archive
        // as loaded on a later frame also finds its content mounted.
        bundles[name] = req->archive;
        AssetStore::Current().Mount(name, std::make_shared<ArchiveSource>(req->archive));
        // The variant also answers to its family's name, so content can ask for "textures/...".
        const auto& variants = manifest->VariantArchives();
        if (std::find(variants.begin(), variants.end(), name) != variants.end())
            AssetStore::Current().Mount(name.substr(0, name.find('.')), std::make_shared<ArchiveSource>(req->archive));
    } else {
        Log::Info("Bundle '" + name + "' is null (" + req->error + ")");
    }
    Log::Info("Finished loading " + name);
}

void AssetManager::Show(GameObject* which) {
    // Showing one panel hides the other two. Absent panels are skipped, so passing null hides all
    // that exist.
    for (GameObject* o : {loadingContainer.Get(), downloadingContainer.Get(), errorContainer.Get()})
        if (o) o->SetActive(o == which);
}

void AssetManager::DisplayLoading() { Show(loadingContainer.Get()); }
void AssetManager::DisplayDownloading() { Show(downloadingContainer.Get()); }
void AssetManager::DisplayError(const std::string& reason) {
    if (Label* l = errorText.Get()) {
        // The label's own text is kept before the first overwrite, so a later call without a
        // reason can bring it back.
        if (defaultErrorText_.empty()) defaultErrorText_ = l->GetText();
        l->SetText(reason.empty() ? defaultErrorText_ : reason);
    }
    Show(errorContainer.Get());
}

void AssetManager::UnloadBundles() {
    // Done before the early return below, because a request, such as the one for the manifest, can
    // be under way while no archive is loaded yet.
    for (auto& r : inFlight_) r->Cancel();
    inFlight_.clear();
    // Also makes a second call harmless, as when OnDestroy follows OnDisable.
    if (bundles.empty()) return;
    Log::Info("Unloading Bundles");
    for (const auto& [name, _] : bundles) {
        AssetStore::Current().Unmount(name);
        // A variant was mounted under its family's name as well, so "textures.2x" also has to
        // release "textures".
        const size_t dot = name.find('.');
        if (dot != std::string::npos) AssetStore::Current().Unmount(name.substr(0, dot));
    }
    bundles.clear();
    Log::Info("Bundles Unloaded");
}

void AssetManager::OnDisable() { UnloadBundles(); }
void AssetManager::OnDestroy() { UnloadBundles(); }

void LoadScene::Start() { StartCoroutine(Sequence()); }

Task LoadScene::Sequence() {
    while (!AssetManager::SharedInstance() || !AssetManager::SharedInstance()->isReady()) co_await NextFrame{};
    for (const std::string& name : bundles) {
        // Looked up again for each archive, since the manager may have gone during the waits.
        AssetManager* am = AssetManager::SharedInstance();
        if (!am) co_return;
        // The next archive starts only when this one is in. If it fails, the sequence stays in the
        // wait below, with the error panel up, until retryButton reloads the loading scene.
        am->LoadBundle(name);
        while (AssetManager::SharedInstance() == am && !am->IsBundleLoaded(name)) co_await NextFrame{};
    }
    // Puts the loading panel back in place of the downloading one while the main scene is built.
    if (AssetManager* am = AssetManager::SharedInstance()) am->DisplayLoading();
    if (Engine* e = Engine::Current()) {
        auto load = e->LoadSceneAsync(mainScene);
        while (!load->isDone) co_await NextFrame{};
        // Content that does not build leaves the player here, with a way to try again.
        if (load->failed)
            if (AssetManager* am = AssetManager::SharedInstance()) am->DisplayError();
    }
}

void LoadScene::retryButton() {
    // Left to go with this scene, so the next loading scene's manager starts afresh.
    if (AssetManager* am = AssetManager::SharedInstance()) am->GetGameObject()->StayInScene();
    if (Engine* e = Engine::Current()) e->LoadScene("AssetLoadingScene");
}

} // namespace bakery
