#include "AdminCommand.h"
#include "BakeryServer.h"
#include "ServerOptions.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <vector>

using namespace bakery;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << ServerOptions::Usage() << AdminCommand::Usage();
        return 0;
    }
    if (!args.empty() && AdminCommand::IsCommand(args[0]))
        return AdminCommand::Run(args, std::cin, std::cout, std::cerr);
    std::string error;
    auto options = ServerOptions::Parse(args, error);
    if (!options) {
        std::cerr << "bakery-server: " << error << "\n" << ServerOptions::Usage();
        return 2;
    }
    if (!options->archivesDir.empty() && !std::filesystem::is_directory(options->archivesDir)) {
        std::cerr << "bakery-server: the archive folder " << options->archivesDir << " does not exist\n";
        return 2;
    }

    // Every connection is a descriptor: the soft limit of a login shell (1,024) is
    // far below what the connection limits allow.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // Termination signals are taken synchronously by this thread, so the listener
    // threads (which inherit the mask) are never interrupted and Stop runs outside
    // any signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        BakeryServer server(*options);
        int port = server.Bind(error);
        if (port < 0) {
            std::cerr << "bakery-server: " << error << "\n";
            return 1;
        }
        std::cout << "listening on " << options->host << ":" << port << std::endl;
        if (options->tlsCert.empty() && !options->IsLoopbackHost())
            std::cout << "warning: plain HTTP on " << options->host
                      << ": passwords and pass keys cross the network readable; give --tls-cert and --tls-key"
                      << std::endl;

        std::atomic<bool> failed = false, finished = false;
        std::thread listener([&] {
            failed = !server.Run();
            finished = true;
        });
        // A stop that came before the listener started would be lost.
        while (!finished && !server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        while (!finished) {
            timespec wait{0, 200 * 1000 * 1000};
            if (sigtimedwait(&stopSignals, nullptr, &wait) > 0) break;
        }
        server.Stop();
        listener.join();
        std::cout << "stopped" << std::endl;
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "bakery-server: " << e.what() << "\n";
        return 1;
    }
}
