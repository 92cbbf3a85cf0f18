/*
 * Keeps animator controllers parsed from JSON, each under a name taken from its file name.
 * AddFromJson reads into a fresh controller and stores it only if the reader reports no error, so
 * a bad file leaves the earlier entry in place. Lookups that miss return null.
 */
#include "platform/anim/AnimationLibrary.h"

#include "platform/anim/ControllerReader.h"

namespace bakery {

AnimationLibrary& AnimationLibrary::Global() {
    static AnimationLibrary library;
    return library;
}

std::string AnimationLibrary::ControllerNameOf(std::string_view fileName) {
    const size_t slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    constexpr std::string_view ext = ".json";
    // "ui/popup.json" gives "popup". The size test is strict, so a file called just ".json" keeps
    // that as its name instead of ending up empty.
    if (fileName.size() > ext.size() && fileName.substr(fileName.size() - ext.size()) == ext)
        fileName.remove_suffix(ext.size());
    return std::string(fileName);
}

std::string AnimationLibrary::AddFromJson(std::string_view fileName, std::string_view text) {
    const std::string name = ControllerNameOf(fileName);
    // Reached by an empty file name or by one ending in a slash, such as "ui/".
    if (name.empty()) return std::string(fileName) + ": a controller file needs a name";
    auto controller = std::make_shared<AnimatorController>();
    std::string error = ControllerReader::Read(fileName, text, *controller);
    if (!error.empty()) return error;
    controller->name = name;
    controllers_[name] = std::move(controller);
    return {};
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

// The pointer leads into the stored controller and does not keep it alive, so it can dangle once
// that controller is replaced or the library is cleared.
const AnimationClip* AnimationLibrary::FindClip(std::string_view controllerName, std::string_view clipName) const {
    auto it = controllers_.find(controllerName);
    if (it == controllers_.end()) return nullptr;
    const int clip = it->second->FindClip(clipName);
    return clip >= 0 ? &it->second->clips[size_t(clip)] : nullptr;
}

std::vector<std::string> AnimationLibrary::ControllerNames() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : controllers_) out.push_back(n);
    return out;
}

} // namespace bakery
