/*
 * Creates an owner-only file with one exclusive open, and counts a file already there as success.
 */
#include "platform/storage/PrivateFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bakery {

bool CreatePrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST;
    ::close(fd);
    return true;
}

} // namespace bakery
