#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace bakery {

class Archive;
class ArchiveManifest;
struct ArchiveRequest;

// Loads the content archives (through the device cache) and keeps them for the
// whole run; it survives scene changes.
class AssetManager : public Component {
public:
    // The first one loaded; a loading scene shown again keeps it.
    static AssetManager* SharedInstance();

    Ref<Label> versionText;
    Ref<GameObject> downloadingContainer;
    Ref<GameObject> errorContainer;
    Ref<Label> errorText;
    Ref<GameObject> loadingContainer;
    Ref<Slider> progressBar;
    std::vector<std::string> bundleVariants;
    int Resolution2x = 800;
    int Resolution4x = 1920;
    std::string bundleUrl;
    std::string bundleDirectory;
    std::string bundleVersion;
    uint32_t manifestVersion = 1;
    std::string pathToBundles;
    std::string platform = "Android";
    std::map<std::string, std::shared_ptr<Archive>> bundles;
    std::shared_ptr<ArchiveManifest> manifest;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isReady() const { return manifest != nullptr; }
    void Init();
    bool LoadBundle(const std::string& bundleName);
    bool IsBundleLoaded(const std::string& bundleName) const;
    std::optional<std::string> GetAssetFromBundle(const std::string& bundleName, const std::string& assetName);
    std::string RemapVariantName(const std::string& assetBundleName) const;
    // The address and content hash of the loaded archive that answers to
    // `family` ("textures" for whichever variant is in); nothing when none is.
    std::optional<std::pair<std::string, std::string>> LoadedFrom(const std::string& family) const;
    void DisplayLoading();
    void DisplayDownloading();
    // With a reason, the panel says it instead of the usual advice about the connection.
    void DisplayError(const std::string& reason = "");

    // The headers every archive request carries, in this order.
    static const std::vector<std::pair<std::string, std::string>>& RequestHeaders();

private:
    void Show(GameObject* which);
    std::string ChooseVariant();
    Task LoadManifest();
    std::shared_ptr<ArchiveRequest> RequestManifest(bool fresh);
    // Takes the manifest of a finished request; false (logged) when there is none.
    bool TakeManifest(const ArchiveRequest& req);
    Task LoadBundleCoroutine(std::string bundleName);
    void UnloadBundles();
    std::vector<std::shared_ptr<ArchiveRequest>> inFlight_;
    std::string defaultErrorText_;
    bool manifestReread_ = false;
};

// Waits for the manifest, loads the seven archives one after another, then opens "Main".
class LoadScene : public Component {
public:
    std::vector<std::string> bundles{"scenes/main", "textures.4x", "sounds", "fonts", "animations", "prefabs", "data"};
    std::string mainScene = "Main";

    void Start() override;
    void retryButton();

private:
    Task Sequence();
};

} // namespace bakery
