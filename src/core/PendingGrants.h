#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bakery {

// The entries of the save that hold what is in flight, with what a save without them
// reads: rewards earned and not yet landed, and the goods an open receipt has taken.
struct InFlightKey {
    const char* key;
    const char* empty;
};
inline constexpr InFlightKey kPendingGrantsKey{"PlayerPendingGrants", ""};
inline constexpr InFlightKey kOpenReceiptKey{"PlayerOpenReceipt", ""};
inline constexpr InFlightKey kInFlightKeys[] = {kPendingGrantsKey, kOpenReceiptKey};

// What the player has earned and not yet received: a sale's cash (landing 1.3 s after
// COMPLETE), a batch's experience (1.8 s after it went to the bakery), a customer's
// tip on its way into the jar. A grant is written into the save in the frame of the
// event that earned it and struck off in the frame it lands, so both changes commit
// together; a game stopped in between finds it at the next load and settles it there.
// Nothing is granted twice or lost.
class PendingGrants {
public:
    enum class Kind : char { Money = 'm', Experience = 'x', Tip = 't' };
    struct Grant {
        Kind kind = Kind::Money;
        // Cents for money and tips, points for experience.
        int64_t amount = 0;
        uint32_t id = 0;
    };

    // Writes the grant into the save; the id strikes it off when it lands.
    uint32_t Add(Kind kind, int64_t amount);
    // False when the grant is not (or no longer) pending.
    bool Land(uint32_t id);
    const std::vector<Grant>& All() const { return grants_; }
    // A new load reads the save afresh: what was held here is in it already. The ids
    // go on counting, so a delayed action of before cannot strike off a new grant.
    void Forget() { grants_.clear(); }
    int64_t Sum(Kind kind) const;

    // The grants a stopped game left in the save; the entry is removed.
    static std::vector<Grant> TakeSaved();
    // "m1250 x40": kind and amount of each grant. Unreadable parts are dropped.
    static std::string Encode(const std::vector<Grant>& grants);
    static std::vector<Grant> Decode(std::string_view text);

private:
    void Write() const;
    std::vector<Grant> grants_;
    uint32_t nextId_ = 1;
};

} // namespace bakery
