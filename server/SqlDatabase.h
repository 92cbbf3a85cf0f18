#pragma once
#include "platform/system/Result.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bakery {

struct SqlRows {
    std::vector<std::vector<std::string>> rows; // every value as text; NULL reads as ""
    long long changed = 0;                      // rows touched by an insert, update or delete
};

// One connection to the server's store. Statements carry their values only as
// parameters ($1, $2, ... in both dialects), never spliced into the text. Safe from
// any thread: statements are taken one at a time, and a transaction holds the
// connection until it ends.
// Numbers travel to and from the store as text. The store wrote the numbers it
// gives back itself, so one that does not read is a damaged store: it reads as 0.
inline std::string SqlText(int64_t value) { return std::to_string(value); }
int64_t SqlNumber(const std::string& text);

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;

    virtual Result<SqlRows> Run(std::string_view sql, const std::vector<std::string>& params = {}) = 0;
    // Runs work between BEGIN and COMMIT, rolling back when it fails; the rows it
    // reads stay its own until the end (the first statement takes the write lock).
    Status Transaction(const std::function<Status()>& work);

    // The few words that differ between the dialects.
    virtual std::string_view AutoIdColumn() const = 0; // an integer key the store numbers
    virtual std::string_view LockRows() const = 0;     // appended to a SELECT that will update

protected:
    virtual std::string_view BeginStatement() const { return "BEGIN"; }

    std::recursive_mutex mutex_; // held by each statement, and by a transaction throughout
    bool inTransaction_ = false;
};

} // namespace bakery
