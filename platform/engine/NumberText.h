#pragma once
// Shortest round-trip decimal text of a floating-point number, and a strict parse of one
// (the whole text, no locale). std::to_chars/from_chars where the standard library has them
// for floating point; a printf-based fallback where it does not (Emscripten's libc++).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
#define NF_HAS_FLOAT_CHARCONV 1
#endif

template <class T>
std::string ShortestText(T value) {
    static_assert(std::is_floating_point_v<T>);
#ifdef NF_HAS_FLOAT_CHARCONV
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
#else
    char buf[64];
    constexpr int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
    }
    return buf;
#endif
}

// True when the whole of `text` is one decimal number; `out` is then its value.
inline bool ParseWholeDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
#ifdef NF_HAS_FLOAT_CHARCONV
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
#else
    // from_chars accepts no leading '+' or spaces; keep the fallback as strict.
    if (text.front() == '+' || text.front() == ' ' || text.front() == '\t') return false;
    std::string copy(text);
    char* end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
#endif
}

}  // namespace engine
