/*
 * Turns a picture list into lines of text and back, and keeps that text in a file. Format and
 * Parse are two halves of one format, so a change to a line's layout has to be made in both. Load
 * passes a file's text to Parse, which gives a complete list or none; Save checks the strings
 * first, since Format writes them as they are.
 */
#include "platform/render/PictureList.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bakery {
namespace {

// Parse compares the whole line, so a changed header makes files saved earlier read as no list.
constexpr const char* kHeader = "bakery first-frame pictures 1";
// Far more than any screen shows: a longer list is not one of ours.
constexpr size_t kMaxPictures = 4096;
constexpr int kMaxSide = 16384;

// A line break inside a value would be read back as the start of another line.
bool Single(const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; }

bool SizeOk(PixelSize s) { return s.w > 0 && s.h > 0 && s.w <= kMaxSide && s.h <= kMaxSide; }

// The rest of a line after its first word and one space.
bool Rest(std::istringstream& line, std::string& out) {
    std::getline(line >> std::ws, out);
    return !out.empty();
}

} // namespace

std::string PictureList::Format() const {
    std::ostringstream out;
    out << kHeader << "\n";
    out << "scene " << scene << "\n";
    // The hash is read as one word and the address as the rest of the line, so this order matters.
    out << "archive " << archiveHash << " " << archiveAddress << "\n";
    out << "output " << output.w << " " << output.h << "\n";
    for (const Picture& p : pictures)
        out << "picture " << p.box.w << " " << p.box.h << " " << (p.preserveAspect ? 1 : 0) << " " << p.made.w << " "
            << p.made.h << " " << p.name << "\n";
    out << "end\n";
    return out.str();
}

std::optional<PictureList> PictureList::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return std::nullopt;
    PictureList list;
    bool ended = false;
    // Keys may come in any order, an unknown key or blank line refuses the text, and what follows
    // "end" is not read.
    while (!ended && std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "scene") {
            if (!Rest(words, list.scene)) return std::nullopt;
        } else if (key == "archive") {
            if (!(words >> list.archiveHash) || !Rest(words, list.archiveAddress)) return std::nullopt;
        } else if (key == "output") {
            if (!(words >> list.output.w >> list.output.h) || !SizeOk(list.output)) return std::nullopt;
        } else if (key == "picture") {
            Picture p;
            int aspect = -1;
            // "picture 64 32 1 60 32 cake" gives a box of 64 x 32, aspect kept, made 60 x 32,
            // named cake. The name comes last so that it may hold spaces.
            if (!(words >> p.box.w >> p.box.h >> aspect >> p.made.w >> p.made.h) || !SizeOk(p.box) || !SizeOk(p.made) ||
                (aspect != 0 && aspect != 1) || !Rest(words, p.name) || list.pictures.size() >= kMaxPictures)
                return std::nullopt;
            p.preserveAspect = aspect == 1;
            list.pictures.push_back(std::move(p));
        } else if (key == "end") {
            ended = true;
        } else {
            return std::nullopt;
        }
    }
    // Cut short (a crash mid-write, a full disk) it says nothing sure.
    if (!ended || list.scene.empty() || list.archiveHash.empty() || list.archiveAddress.empty() || !SizeOk(list.output))
        return std::nullopt;
    return list;
}

std::optional<PictureList> PictureList::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

bool PictureList::Save(const std::string& path) const {
    // Checked before any file is opened, so a refused list leaves the old file as it was.
    if (!Single(scene) || !Single(archiveAddress) || !Single(archiveHash) || archiveHash.find(' ') != std::string::npos)
        return false;
    for (const Picture& p : pictures)
        if (!Single(p.name)) return false;
    const std::string temporary = path + ".new";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Format();
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace bakery
