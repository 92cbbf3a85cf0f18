#pragma once
#include <string>

#include "platform/system/Result.h"

namespace bakery {

// One running game per data folder: two on one save would both write it, each over
// the other's frames. The lock is an advisory lock on a file in the folder, held until
// the object goes; the system lets go of it when the process ends however it ends, so
// a killed game never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "bakery.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Fails, saying why, when another process holds the folder or the lock file
    // cannot be made.
    Status Take(const std::string& folder);
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace bakery
