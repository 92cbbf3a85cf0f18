#pragma once
#include <optional>
#include <string>
#include <utility>

namespace bakery {

// The outcome of an operation that can fail with a message: the value, or the one
// line that says what went wrong (loaders put the file, object path and field in it).
// Test it before reading the value; reading the value of a failure is a bug.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result Fail(std::string message) { return Result(std::move(message), 0); }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error_; }

    T& Value() & { return *value_; }
    const T& Value() const& { return *value_; }
    T&& Value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

private:
    Result(std::string message, int) : error_(std::move(message)) {}
    std::optional<T> value_;
    std::string error_;
};

// A Result with no value: success, or the message of the failure.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    static Result Fail(std::string message) {
        Result r;
        r.failed_ = true;
        r.error_ = std::move(message);
        return r;
    }

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

using Status = Result<void>;

} // namespace bakery
