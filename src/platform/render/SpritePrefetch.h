#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/PictureList.h"
#include "platform/render/RenderTypes.h"

namespace bakery {

class Archive;
class ArchiveCache;
class PendingTextures;
class Renderer;

// Makes the pictures of a list (the first frame of a scene at the last start)
// before that scene is built: the cached archive is read and its files taken on
// a thread of its own, then the renderer decodes them on the decoding threads,
// all while the screens before it play. Whatever fails (no list, the archive
// gone or changed, another output size) leaves it empty, and the drawer makes
// the pictures as the frame asks for them.
class SpritePrefetch {
public:
    struct Made {
        std::string name;
        PixelSize box;
        bool preserveAspect = false;
        TextureHandle texture;
    };

    // `cache` must outlive the reading, which the destructor waits for.
    SpritePrefetch(PictureList list, ArchiveCache& cache);
    ~SpritePrefetch();
    SpritePrefetch(const SpritePrefetch&) = delete;
    SpritePrefetch& operator=(const SpritePrefetch&) = delete;

    const std::string& Scene() const { return list_.scene; }
    const std::string& ArchiveAddress() const { return list_.archiveAddress; }
    const std::string& ArchiveHash() const { return list_.archiveHash; }

    // On the drawing thread, once a frame: hands the files read to the renderer.
    void Poll(Renderer& renderer);
    // The archive the files came from once they are read (null before, and when
    // it could not be had), for its loader to take instead of reading it again.
    std::shared_ptr<Archive> TakeArchive();
    // The pictures made, once, waiting for whatever is not done yet; none when
    // the list was made for another output than the renderer's.
    std::vector<Made> Take(Renderer& renderer);

private:
    void Read(ArchiveCache& cache);
    void StartDecoding(Renderer& renderer);

    PictureList list_;
    // The files of list_.pictures, in order (empty where an entry is missing);
    // written by the reading thread until `read_` is set.
    std::vector<std::string> files_;
    std::shared_ptr<Archive> archive_;
    std::atomic<bool> read_{false};
    std::thread reader_;
    std::unique_ptr<PendingTextures> pending_;
    std::vector<size_t> pendingIndex_; // which picture each pending texture is
    bool taken_ = false;
};

} // namespace bakery
