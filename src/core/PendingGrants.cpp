/*
 * Keeps the list of earned but undelivered rewards and mirrors it in one preference entry as text.
 * Add and Land change the list in memory and then rewrite the entry as a whole. TakeSaved reads
 * back what an earlier run left there, and has to run before the first Add, because Write stores
 * the current list alone and would replace the older entry.
 */
#include "core/PendingGrants.h"

#include <algorithm>
#include <charconv>

#include "core/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace bakery {
namespace {

constexpr int64_t kMostAmount = 100'000'000'000;

} // namespace

uint32_t PendingGrants::Add(Kind kind, int64_t amount) {
    const uint32_t id = nextId_++;
    grants_.push_back({kind, amount, id});
    Write();
    return id;
}

// The id is found once, then gone, so a second landing of the same grant returns false and the
// caller can skip paying it.
bool PendingGrants::Land(uint32_t id) {
    const auto it = std::find_if(grants_.begin(), grants_.end(), [id](const Grant& g) { return g.id == id; });
    if (it == grants_.end()) return false;
    grants_.erase(it);
    Write();
    return true;
}

int64_t PendingGrants::Sum(Kind kind) const {
    int64_t sum = 0;
    for (const Grant& g : grants_)
        if (g.kind == kind) sum += g.amount;
    return sum;
}

void PendingGrants::Write() const {
    PreferenceStore& prefs = GamePrefs();
    // With nothing pending the key is removed, so TakeSaved finds no entry at all.
    if (grants_.empty()) prefs.DeleteKey(kPendingGrantsKey.key);
    else prefs.SetString(kPendingGrantsKey.key, Encode(grants_));
}

std::vector<PendingGrants::Grant> PendingGrants::TakeSaved() {
    PreferenceStore& prefs = GamePrefs();
    if (!prefs.HasKey(kPendingGrantsKey.key)) return {};
    std::vector<Grant> saved = Decode(prefs.GetString(kPendingGrantsKey.key, kPendingGrantsKey.empty));
    // From here the caller holds the sole copy of these grants; a second call returns an empty
    // list.
    prefs.DeleteKey(kPendingGrantsKey.key);
    return saved;
}

// Ids are not written; Decode gives 0 to what it reads, a value Add does not start from.
std::string PendingGrants::Encode(const std::vector<Grant>& grants) {
    std::string text;
    for (const Grant& g : grants) {
        if (!text.empty()) text += ' ';
        text += char(g.kind);
        text += std::to_string(g.amount);
    }
    return text;
}

std::vector<PendingGrants::Grant> PendingGrants::Decode(std::string_view text) {
    std::vector<Grant> grants;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        // For the last word this steps past the end of the text, which ends the loop.
        at = end + 1;
        if (word.size() < 2) continue;
        const char kind = word[0];
        if (kind != char(Kind::Money) && kind != char(Kind::Experience) && kind != char(Kind::Tip)) continue;
        int64_t amount = 0;
        // from_chars stops quietly at the first character that is no digit, so "m12a" parses as
        // 12; comparing ptr with the word's end is what rejects it.
        const auto [ptr, ec] = std::from_chars(word.data() + 1, word.data() + word.size(), amount);
        // A grant is never negative, and no sale or batch comes near a billion dollars: a
        // part that is, or that is not a number, was not written by us.
        if (ec != std::errc() || ptr != word.data() + word.size() || amount <= 0 || amount > kMostAmount) continue;
        grants.push_back({Kind(kind), amount, 0});
    }
    return grants;
}

} // namespace bakery
