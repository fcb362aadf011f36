// A per-month field: exactly twelve elements, 0 = January. Every access checks the index, so a
// bad month number is an error the caller can catch instead of a stray read or write.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

namespace vellora::document {

inline constexpr int MonthCount = 12;

class MonthIndexError : public std::out_of_range {
public:
    explicit MonthIndexError(int month);
    int Month() const { return month_; }

private:
    int month_;
};

template <class T> class MonthArray {
public:
    T& operator[](int month) { return values_[Checked(month)]; }
    const T& operator[](int month) const { return values_[Checked(month)]; }

    static constexpr int size() { return MonthCount; }
    auto begin() { return values_.begin(); }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

    bool operator==(const MonthArray&) const = default;

private:
    static std::size_t Checked(int month) {
        if (month < 0 || month >= MonthCount) throw MonthIndexError(month);
        return static_cast<std::size_t>(month);
    }

    std::array<T, MonthCount> values_{};
};

} // namespace vellora::document
