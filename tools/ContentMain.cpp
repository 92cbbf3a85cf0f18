/*
 * Command line front end of the content builder: it turns the arguments into Options, runs one
 * build and reports through the exit code. 0 means success or a help request, 1 a failed build and
 * 2 wrong usage, so scripts can tell the last two apart.
 */
#include "ContentBuilder.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

void PrintUsage() {
    std::cout << "usage: bakery-content --out DIR [--content DIR] [--work DIR] [--directory NAME]\n"
                 "                      [--version N] [--jobs N] [--quiet]\n"
                 "Builds the game's archives into DIR/<directory>/<version>/Android/.\n"
                 "  --content DIR     authored content folder (default: content)\n"
                 "  --work DIR        keeps rasterised and synthesised files between builds\n"
                 "                    (default: DIR/.work)\n"
                 "  --directory NAME  archive directory (default: bakery)\n"
                 "  --version N       content version (default: 1)\n";
}

} // namespace

int main(int argc, char** argv) {
    bakery::ContentBuilder::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. With no argument
        // left it ends the program.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "bakery-content: " << arg << " needs a value\n";
                std::exit(2);
            }
            out = argv[++i];
        };
        if (arg == "--out") value(options.outDir);
        else if (arg == "--content") value(options.contentDir);
        else if (arg == "--work") value(options.workDir);
        else if (arg == "--directory") value(options.directory);
        else if (arg == "--version") value(options.version);
        else if (arg == "--jobs") {
            std::string jobs;
            value(jobs);
            // atoi gives 0 for text that is no number, and the builder reads 0 or less as one job
            // per processor.
            options.jobs = std::atoi(jobs.c_str());
        } else if (arg == "--quiet") options.quiet = true;
        else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::cerr << "bakery-content: unknown option " << arg << "\n";
            PrintUsage();
            return 2;
        }
    }
    // Checked before the builder is made, so a missing --out shows the usage and counts as wrong
    // usage, not as a failed build.
    if (options.outDir.empty()) {
        PrintUsage();
        return 2;
    }
    bakery::ContentBuilder builder(options);
    if (!builder.Build()) {
        std::cerr << "bakery-content: " << builder.Error() << "\n";
        return 1;
    }
    return 0;
}
