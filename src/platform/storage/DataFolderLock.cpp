/*
 * Holds an exclusive lock on a file in the data folder until the object is destroyed, and turns a
 * second game away at once instead of making it wait.
 */
#include "platform/storage/DataFolderLock.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bakery {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

Status DataFolderLock::Take(const std::string& folder) {
    if (fd_ >= 0) return {};
    const std::string path = folder + "/" + kFileName;
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, and the lock
    // with it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Status::Fail("cannot open the lock file " + path + " (" + std::strerror(errno) + ")");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK)
            return Status::Fail("another game is running on the data folder " + folder +
                                "; only one game at a time can use a save");
        return Status::Fail("cannot lock the data folder " + folder + " (" + std::strerror(why) + ")");
    }
    fd_ = fd;
    return {};
}

} // namespace bakery
