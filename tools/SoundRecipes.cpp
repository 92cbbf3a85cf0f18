/*
 * Turns JSON sound recipes into lists of sox commands that render them. LoadFolder parses the
 * files in sorted order and merges them into one book, failing as a whole at the first error.
 * Parse walks down from sound to layer to note through the Read helpers, which check each word
 * before it is stored, so Plan can paste the stored words into commands without checking again.
 * Key hashes the canonical text that Parse keeps beside each sound. Nothing here runs sox; Plan
 * only returns the commands, and the caller must run its stages in order.
 */
#include "SoundRecipes.h"

#include "platform/content/ContentHash.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace bakery {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Names allowed as the first word of a tone. ReadCall exempts that word from the IsSafeToken test,
// so this set is its only check.
const std::set<std::string> kWaves = {"sine",  "square",     "triangle",  "sawtooth",   "trapezium", "exp",
                                      "noise", "whitenoise", "pinknoise", "brownnoise", "tpdfnoise", "pluck"};
// Same role for effects at note, layer and sound level. An effect not listed here is refused while
// parsing, before any command is built.
const std::set<std::string> kEffects = {"fade",   "gain",      "vol",   "lowpass", "highpass",  "bandpass",
                                        "reverb", "echo",      "echos", "tremolo", "chorus",    "flanger",
                                        "phaser", "overdrive", "pitch", "bend",    "pad",       "trim",
                                        "repeat", "norm",      "bass",  "treble",  "equalizer", "reverse"};

// Thrown by the Read helpers and caught in Parse, which copies the text to *error. It does not
// derive from std::exception, so code calling a helper outside Parse needs its own catch.
struct ParseError {
    std::string text;
};

// Short number- or note-like text: anything with a word of three letters or
// more could be read by sox as the name of another effect.
bool IsSafeToken(const std::string& token) {
    if (token.empty() || token.size() > 24) return false;
    int letters = 0;
    for (char c : token) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '.' || c == '%' || c == ':' || c == '+' || c == '/' || c == '#' ||
                     c == '=' || c == '-';
        if (!letter && !other) return false;
        // Counts letters in a row, not in total: a digit or sign resets the run. "C#4" never gets
        // past 1 and passes, while "fade" reaches 3 at the "d" and is refused.
        letters = letter ? letters + 1 : 0;
        if (letters >= 3) return false;
    }
    return true;
}

std::string ToText(double value) {
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot whatever the global locale is; a decimal
    // comma would also fail IsSafeToken.
    out.imbue(std::locale::classic());
    // Six significant digits: 0.123456789 becomes "0.123457" and 1000000 becomes "1e+06", which
    // still passes the token test with its single letter.
    out.precision(6);
    out << value;
    return out.str();
}

// Flattens one list such as ["fade", "q", 0.002] into words. Numbers become text first, so written
// numbers and quoted ones go through the same checks.
std::vector<std::string> ReadCall(const json& node, const std::set<std::string>& allowed, const std::string& what,
                                  const std::string& where) {
    if (!node.is_array() || node.empty()) throw ParseError{where + ": each " + what + " must be a non-empty list"};
    std::vector<std::string> call;
    for (const json& part : node) {
        if (part.is_string()) call.push_back(part.get<std::string>());
        else if (part.is_number()) call.push_back(ToText(part.get<double>()));
        else throw ParseError{where + ": " + what + " arguments must be texts or numbers"};
    }
    // call[0] exists because empty lists were refused above. A number in first place ends up here
    // as an unknown name.
    if (!allowed.count(call[0])) throw ParseError{where + ": unknown " + what + " '" + call[0] + "'"};
    for (std::size_t i = 1; i < call.size(); ++i)
        if (!IsSafeToken(call[i])) throw ParseError{where + ": bad " + what + " argument '" + call[i] + "'"};
    return call;
}

std::vector<std::vector<std::string>> ReadCalls(const json& object, const char* key,
                                                const std::set<std::string>& allowed, const std::string& what,
                                                const std::string& where) {
    std::vector<std::vector<std::string>> calls;
    auto it = object.find(key);
    // A missing key is not an error: tones and effects are optional, and no tones means a rest.
    if (it == object.end()) return calls;
    if (!it->is_array()) throw ParseError{where + ": \"" + key + "\" must be a list"};
    for (const json& call : *it) calls.push_back(ReadCall(call, allowed, what, where));
    return calls;
}

double ReadLength(const json& node, const std::string& where) {
    if (!node.is_number()) throw ParseError{where + ": length must be a number"};
    double length = node.get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, would be refused too.
    if (!(length > 0.0 && length <= 60.0)) throw ParseError{where + ": length must be above 0 and at most 60 s"};
    return length;
}

SoundRecipes::Note ReadNote(const json& node, const std::string& where) {
    if (!node.is_object()) throw ParseError{where + ": a note must be an object"};
    SoundRecipes::Note note;
    auto length = node.find("length");
    if (length == node.end()) throw ParseError{where + ": a note needs a length"};
    note.length = ReadLength(*length, where);
    note.tones = ReadCalls(node, "tones", kWaves, "wave", where);
    note.effects = ReadCalls(node, "effects", kEffects, "effect", where);
    return note;
}

// Expands the compact text into the same Note values that ReadNote yields, so Plan needs no
// separate case. The caller must already know that "sequence" exists, since operator[] on a const
// json object requires the key.
std::vector<SoundRecipes::Note> ReadSequence(const json& layer, const std::string& where) {
    auto wave = layer.find("wave");
    auto beatNode = layer.find("beat");
    if (wave == layer.end() || !wave->is_string() || !kWaves.count(wave->get<std::string>()))
        throw ParseError{where + ": a sequence needs a known \"wave\""};
    if (beatNode == layer.end()) throw ParseError{where + ": a sequence needs a \"beat\" length"};
    double beat = ReadLength(*beatNode, where);
    std::vector<std::string> params;
    if (auto p = layer.find("params"); p != layer.end()) {
        // Puts the wave in front of the params so that ReadCall can check them as an ordinary
        // call; the wave is erased again because each tone adds its own before the pitch.
        json call = json::array({wave->get<std::string>()});
        for (const json& item : *p) call.push_back(item);
        params = ReadCall(call, kWaves, "wave", where);
        params.erase(params.begin());
    }
    auto noteEffects = ReadCalls(layer, "noteEffects", kEffects, "effect", where);
    if (!layer["sequence"].is_string()) throw ParseError{where + ": \"sequence\" must be a text"};
    std::istringstream words(layer["sequence"].get<std::string>());
    std::vector<SoundRecipes::Note> notes;
    for (std::string word; words >> word;) {
        // A bar counts only as a word of its own. In "E4|" it stays part of the pitch and fails
        // the token test.
        if (word == "|") continue;
        int beats = 1;
        if (auto star = word.find('*'); star != std::string::npos) {
            std::string count = word.substr(star + 1);
            // At most two digits, so stoi cannot overflow. With a beat of 0.25, "G4*2" gives a
            // note of 0.5 s; "G4*" is refused.
            if (count.empty() || count.size() > 2 || !std::all_of(count.begin(), count.end(), ::isdigit))
                throw ParseError{where + ": bad note length in '" + word + "'"};
            beats = std::stoi(count);
            word = word.substr(0, star);
        }
        SoundRecipes::Note note;
        note.length = beat * beats;
        // Compared after the count is cut off, so "-*2" is a rest of two beats. A rest keeps its
        // length but gets no tones or effects.
        if (word != "-") {
            std::istringstream pitches(word);
            for (std::string pitch; std::getline(pitches, pitch, '+');) {
                if (!IsSafeToken(pitch)) throw ParseError{where + ": bad note '" + pitch + "'"};
                // Each pitch of a chord becomes a full tone: "C4+E4" with wave "pluck" gives
                // {"pluck", "C4"} and {"pluck", "E4"}, each followed by the shared params.
                std::vector<std::string> tone{wave->get<std::string>(), pitch};
                tone.insert(tone.end(), params.begin(), params.end());
                note.tones.push_back(std::move(tone));
            }
            note.effects = noteEffects;
        }
        notes.push_back(std::move(note));
    }
    // Reached when the text is blank or holds only bars.
    if (notes.empty()) throw ParseError{where + ": the sequence has no notes"};
    return notes;
}

// "sequence" wins when a layer has both it and "notes"; the notes are then not read at all.
SoundRecipes::Layer ReadLayer(const json& node, const std::string& where) {
    if (!node.is_object()) throw ParseError{where + ": a layer must be an object"};
    SoundRecipes::Layer layer;
    if (node.contains("sequence")) {
        layer.notes = ReadSequence(node, where);
    } else {
        auto notes = node.find("notes");
        if (notes == node.end() || !notes->is_array() || notes->empty())
            throw ParseError{where + ": needs \"notes\" or a \"sequence\""};
        for (const json& note : *notes) layer.notes.push_back(ReadNote(note, where));
    }
    layer.effects = ReadCalls(node, "effects", kEffects, "effect", where);
    return layer;
}

// sox takes its effect chain as one flat run of words, so the calls are joined in recipe order,
// which is the order they are applied.
void AppendCalls(ProcessRunner::Command& command, const std::vector<std::vector<std::string>>& calls) {
    for (const auto& call : calls) command.insert(command.end(), call.begin(), call.end());
}

// Start of every command: -D turns off dither and -R fixes the random numbers, so a noise recipe
// renders the same on each run; -q silences progress output.
ProcessRunner::Command Sox() { return {"sox", "-D", "-R", "-q"}; }

} // namespace

// All failures below leave by exception and end as nullopt with *error set, so a caller never gets
// a partly filled book.
std::optional<SoundRecipes> SoundRecipes::Parse(const std::string& text, const std::string& source,
                                                std::string* error) {
    try {
        json root = json::parse(text);
        if (!root.is_object()) throw ParseError{source + ": must be a JSON object"};
        int rate = 22050;
        if (auto r = root.find("rate"); r != root.end()) {
            if (!r->is_number_integer() || r->get<long long>() < 8000 || r->get<long long>() > 48000)
                throw ParseError{source + ": \"rate\" must be a whole number of 8000 to 48000"};
            rate = r->get<int>();
        }
        auto sounds = root.find("sounds");
        if (sounds == root.end() || !sounds->is_object()) throw ParseError{source + ": needs a \"sounds\" object"};
        SoundRecipes book;
        for (auto it = sounds->begin(); it != sounds->end(); ++it) {
            const std::string where = source + ": sound '" + it.key() + "'";
            if (!IsSoundName(it.key())) throw ParseError{where + ": names are letters, digits, '_' and '-'"};
            if (!it->is_object()) throw ParseError{where + ": must be an object"};
            Sound sound;
            sound.rate = rate;
            if (it->contains("layers")) {
                const json& layers = (*it)["layers"];
                if (!layers.is_array() || layers.empty()) throw ParseError{where + ": \"layers\" must be a list"};
                for (const json& layer : layers) sound.layers.push_back(ReadLayer(layer, where));
            } else {
                // Without "layers" the sound object doubles as its only layer, so ReadLayer also
                // picks up the sound's own "effects". They are cleared here because the last stage
                // applies them; otherwise a gain of -3 would be applied twice.
                sound.layers.push_back(ReadLayer(*it, where));
                sound.layers.back().effects.clear();
            }
            sound.effects = ReadCalls(*it, "effects", kEffects, "effect", where);
            // Notes in a layer follow one another and so add up, while layers play together, so
            // the longest counts: layers of 1.0 s and 1.2 s give 1.2 s.
            double total = 0;
            for (const Layer& layer : sound.layers) {
                double length = 0;
                for (const Note& note : layer.notes) length += note.length;
                total = std::max(total, length);
            }
            if (total > 60.0) throw ParseError{where + ": longer than 60 s"};
            // Dumping the parsed object drops white space and sorts the keys, so reformatting a
            // recipe keeps its Key. The rate is added because it stands outside the sound object.
            sound.canonical = "rate=" + std::to_string(rate) + ";" + it->dump();
            book.sounds_[it.key()] = std::move(sound);
        }
        return book;
    } catch (const json::exception& e) {
        if (error) *error = source + ": " + e.what();
    } catch (const ParseError& e) {
        if (error) *error = e.text;
    }
    return std::nullopt;
}

bool SoundRecipes::IsSoundName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::optional<SoundRecipes> SoundRecipes::LoadFolder(const std::string& folder, std::string* error) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
    // A failed open or increment ends the loop with ec set, so a partial listing is reported here
    // instead of being used.
    if (ec) {
        if (error) *error = "cannot read " + folder + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting makes the first reported error the same on every
    // machine.
    std::sort(files.begin(), files.end());
    SoundRecipes all;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Catches a file that could not be opened. An empty file gets past this and fails in Parse
        // as invalid JSON.
        if (!in) {
            if (error) *error = "cannot read " + file.string();
            return std::nullopt;
        }
        auto book = Parse(text.str(), file.string(), error);
        if (!book || !all.Merge(std::move(*book), error)) return std::nullopt;
    }
    return all;
}

// On a duplicate name the sounds before it have already been moved over. LoadFolder then drops the
// whole book, so the half-merged state is not seen.
bool SoundRecipes::Merge(SoundRecipes&& other, std::string* error) {
    for (auto& [name, sound] : other.sounds_) {
        if (sounds_.count(name)) {
            if (error) *error = "sound '" + name + "' has two recipes";
            return false;
        }
        sounds_[name] = std::move(sound);
    }
    return true;
}

std::vector<std::string> SoundRecipes::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : sounds_) names.push_back(entry.first);
    return names;
}

std::string SoundRecipes::Key(const std::string& name) const {
    auto it = sounds_.find(name);
    // The hash covers the recipe, not the commands. After a change to what Plan emits, keys stay
    // the same unless the prefix changes too. Unknown names give an empty string.
    return it == sounds_.end() ? std::string() : ContentHash::Of("sox-ogg-1;" + it->second.canonical);
}

// Stage 0 renders one file per note, stage 1 joins each layer's notes, and stage 2 mixes the
// layers into the output: layers of 3 and 2 notes give 5, 2 and 1 commands. Scratch names such as
// "l0n1.wav" do not contain the sound's name, so sounds rendered at the same time need separate
// scratch folders. An unknown name gives no stages.
SoundRecipes::Stages SoundRecipes::Plan(const std::string& name, const std::string& scratch,
                                        const std::string& output) const {
    Stages stages(3);
    auto found = sounds_.find(name);
    if (found == sounds_.end()) return {};
    const Sound& sound = found->second;
    const std::string rate = std::to_string(sound.rate);
    std::vector<std::string> layerFiles;
    for (std::size_t l = 0; l < sound.layers.size(); ++l) {
        const Layer& layer = sound.layers[l];
        ProcessRunner::Command join = Sox();
        for (std::size_t n = 0; n < layer.notes.size(); ++n) {
            const Note& note = layer.notes[n];
            const std::string file = scratch + "/l" + std::to_string(l) + "n" + std::to_string(n) + ".wav";
            const std::string length = ToText(note.length);
            ProcessRunner::Command make = Sox();
            // -n stands for a null input, so the rate and channel options before it set the format
            // in which the effects generate sound.
            make.insert(make.end(), {"-r", rate, "-c", "1", "-n", "-b", "16", file});
            // The null input is endless silence, so trimming it to the length makes the rest. Note
            // effects are not applied to it.
            if (note.tones.empty()) {
                make.insert(make.end(), {"trim", "0", length});
            } else {
                // Further tones are mixed into the first, so chords stay mono.
                for (std::size_t t = 0; t < note.tones.size(); ++t) {
                    const auto& tone = note.tones[t];
                    make.insert(make.end(), {"synth", length, tone[0]});
                    // Without "mix" a later synth would replace the signal so far. Two tones give
                    // "synth 1.2 sine E6 synth 1.2 triangle mix E5".
                    if (t > 0) make.push_back("mix");
                    make.insert(make.end(), tone.begin() + 1, tone.end());
                }
                // Brings the peak of a chord to -1 dB before the note's effects, so they start
                // from the same level however many tones were mixed.
                if (note.tones.size() > 1) make.insert(make.end(), {"gain", "-n", "-1"});
                AppendCalls(make, note.effects);
            }
            stages[0].push_back(std::move(make));
            // sox joins several inputs end to end in the order given, so this order is the playing
            // order.
            join.push_back(file);
        }
        const std::string layerFile = scratch + "/l" + std::to_string(l) + ".wav";
        join.insert(join.end(), {"-b", "16", layerFile});
        AppendCalls(join, layer.effects);
        stages[1].push_back(std::move(join));
        layerFiles.push_back(layerFile);
    }
    ProcessRunner::Command finish = Sox();
    // Without -m the layers would play one after another. It is left out for a single layer
    // because sox needs at least two inputs to mix.
    if (layerFiles.size() > 1) finish.push_back("-m");
    finish.insert(finish.end(), layerFiles.begin(), layerFiles.end());
    finish.insert(finish.end(), {"-C", "3", output});
    AppendCalls(finish, sound.effects);
    stages[2].push_back(std::move(finish));
    return stages;
}

} // namespace bakery
