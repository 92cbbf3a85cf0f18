#pragma once
#include <string>
#include <vector>

namespace bakery::test {

// A private X server for window tests: a display number nobody uses, its own
// process, ended when this goes.
class XvfbServer {
public:
    static bool Available();
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Running() const { return pid_ > 0; }
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

    // Runs a program against this display and returns its exit status.
    int Run(const std::vector<std::string>& argv) const;

private:
    int pid_ = -1;
    std::string display_;
    std::string error_;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};

} // namespace bakery::test
