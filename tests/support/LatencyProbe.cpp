/*
 * Sends one request over and over on its own thread and keeps how long each took. The destructor
 * and Stop() both raise the flag and join, so the caller waits out any sleep or exchange in
 * progress.
 */
#include "support/LatencyProbe.h"

#include "support/RawHttp.h"

namespace bakery::test {

LatencyProbe::LatencyProbe(int port, std::string request, std::chrono::milliseconds startAfter)
    : thread_([this, port, request = std::move(request), startAfter] {
          std::this_thread::sleep_for(startAfter);
          while (!stop_) {
              const auto started = std::chrono::steady_clock::now();
              const std::string answer = RawHttp::Exchange(port, request, 5.0);
              const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
              {
                  std::lock_guard lock(mutex_);
                  // A status other than 200 is recorded as 99.0 too, so a fast error cannot pass
                  // for a quick answer.
                  times_.push_back(RawHttp::StatusOf(answer) == 200 ? seconds : 99.0);
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
      }) {}

LatencyProbe::~LatencyProbe() {
    stop_ = true;
    // After Stop() the thread is already joined, and joining it again would throw.
    if (thread_.joinable()) thread_.join();
}

std::vector<double> LatencyProbe::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    return times_;
}

} // namespace bakery::test
