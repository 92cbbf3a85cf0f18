#pragma once
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace bakery {

// Reads one controller file (format in content/animations/README.md). Every
// error names the file and the field, e.g.
//   popup.json: clips.Exit.tracks[0].property: unknown property "colour" (...)
class ControllerReader {
public:
    // Empty text on success; otherwise the error, and `out` may be half filled.
    static std::string Read(std::string_view fileName, std::string_view text, AnimatorController& out);
};

} // namespace bakery
