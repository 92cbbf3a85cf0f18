#pragma once
#include "ProcessRunner.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bakery {

// The recipes from which sox synthesises the game's sounds (content/sounds/*.json).
//
//   { "rate": 22050,
//     "sounds": {
//       "bell": { "notes": [ { "length": 1.2, "tones": [["sine", "E6"], ["triangle", "E5"]],
//                              "effects": [["fade", "q", "0.002", "-0", "1.1"]] } ],
//                 "effects": [["gain", "-n", "-3"]] },
//       "music_loop": { "layers": [ { "wave": "pluck", "beat": 0.25, "sequence": "C4 E4 G4*2 - | ..." },
//                                   { "notes": [ ... ] } ] } } }
//
// A sound is one layer of notes or several layers mixed together. A note's
// tones sound together; a note without tones is a rest. A sequence layer writes
// notes as "C4" (one beat), "C4+E4" (a chord), "C4*3" (three beats), "-" (a
// rest); "|" marks bars for the reader. Waves and effects come from fixed lists
// and every argument is a short number-like token, so a recipe can only ever
// shape sound, never name files or sox options.
class SoundRecipes {
public:
    using Stages = std::vector<std::vector<ProcessRunner::Command>>;

    // Reads every *.json in the folder; names must be unique across files.
    static std::optional<SoundRecipes> LoadFolder(const std::string& folder, std::string* error);
    static std::optional<SoundRecipes> Parse(const std::string& text, const std::string& source, std::string* error);

    std::vector<std::string> Names() const;
    // Changes whenever anything that shapes the sound changes.
    std::string Key(const std::string& name) const;
    // Commands that write the sound to `output` (ogg), in stages: every command of
    // a stage may run at once, after all earlier stages. Scratch files go to `scratch`.
    Stages Plan(const std::string& name, const std::string& scratch, const std::string& output) const;

    struct Note {
        double length = 0;
        std::vector<std::vector<std::string>> tones;
        std::vector<std::vector<std::string>> effects;
    };
    struct Layer {
        std::vector<Note> notes;
        std::vector<std::vector<std::string>> effects;
    };
    struct Sound {
        int rate = 22050;
        std::vector<Layer> layers;
        std::vector<std::vector<std::string>> effects;
        std::string canonical;
    };

private:
    static bool IsSoundName(const std::string& name);
    bool Merge(SoundRecipes&& other, std::string* error);
    std::map<std::string, Sound> sounds_;
};

} // namespace bakery
