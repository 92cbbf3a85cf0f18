#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace bakery {

// The pictures a scene's first frame showed, at the sizes it showed them on one
// output, and the cached archive they came from: what the next start can make
// before that scene is built. Kept as a small text file; one that does not read
// back whole is no list at all.
struct PictureList {
    struct Picture {
        std::string name; // as the drawer asks for it, without "textures/" and ".png"
        PixelSize box;    // what the drawer asked for
        bool preserveAspect = false;
        PixelSize made; // the texture's size that answered
        bool operator==(const Picture&) const = default;
    };
    std::string scene;
    std::string archiveAddress, archiveHash;
    PixelSize output;
    std::vector<Picture> pictures;

    bool operator==(const PictureList&) const = default;

    std::string Format() const;
    static std::optional<PictureList> Parse(const std::string& text);
    static std::optional<PictureList> Load(const std::string& path);
    // Written whole under a temporary name, then renamed over the old one.
    bool Save(const std::string& path) const;
};

} // namespace bakery
