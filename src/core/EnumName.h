#pragma once

namespace bakery {

// The one table of an enumeration's names, the same one scene data is read with:
//   template <> struct EnumNames<E> {
//       static constexpr std::pair<const char*, E> members[] = {{"None", E::None}, ...};
//   };
template <typename E>
struct EnumNames;

// The name of `value` in its table; `fallback` for a value the table does not list.
template <typename E>
constexpr const char* EnumName(E value, const char* fallback = "Undefined") {
    for (const auto& [name, member] : EnumNames<E>::members)
        if (member == value) return name;
    return fallback;
}

} // namespace bakery
