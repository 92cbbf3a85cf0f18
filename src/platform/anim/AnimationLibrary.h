#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace bakery {

// The loaded animator controllers, each with its own clips, by name. A file
// "popup.json" (any folder) holds the controller "popup".
class AnimationLibrary {
public:
    // The library animators look their controllers up in.
    static AnimationLibrary& Global();

    // Empty text when the file was read; otherwise the error naming the file and
    // field, and nothing is added. A second file of the same name replaces the
    // first; animators already playing it keep their copy until they next bind.
    std::string AddFromJson(std::string_view fileName, std::string_view text);

    std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view controllerName, std::string_view clipName) const;
    std::vector<std::string> ControllerNames() const;

    static std::string ControllerNameOf(std::string_view fileName);

    void Clear() { controllers_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

} // namespace bakery
