#include "SqlDatabase.h"

namespace bakery {

int64_t SqlNumber(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

Status SqlDatabase::Transaction(const std::function<Status()>& work) {
    std::lock_guard lock(mutex_);
    if (auto begun = Run(BeginStatement()); !begun) return Status::Fail(begun.Error());
    inTransaction_ = true;
    Status outcome = work();
    auto ended = Run(outcome ? "COMMIT" : "ROLLBACK");
    inTransaction_ = false;
    if (outcome && !ended) {
        (void)Run("ROLLBACK");
        return Status::Fail(ended.Error());
    }
    return outcome;
}

} // namespace bakery
