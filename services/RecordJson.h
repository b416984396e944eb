#pragma once
// JSON for saved records. A record names its members once, in declaration order:
//
//     template <class Self, class V> static void Fields(Self& self, V& v) { v("rank", self.rank); }
//
// and may add, written after the members but never read back:
//     template <class V> void Properties(V& v) const { v("rankIcon", rankIcon()); }
// and the hooks  bool Validate(std::string& why) const;  void OnBeforeSerialize();  void OnAfterDeserialize();
//
// Two forms. Form A (the game's records): integers and floats as numbers, enumerations as their
// integers, an absent optional as null, integer-keyed dictionaries as objects in insertion order,
// grids as arrays of rows, dates as ISO 8601 local time with the UTC offset, nested records as
// objects. Form B (the support library's records): a flat object of scalars, texts and lists of
// them only; anything else does not compile.
//
// Reading matches members by name; unknown members are skipped, missing ones keep the value of
// the record's plain constructor, a list or dictionary written as null reads as empty. A member
// of the wrong kind makes the whole text unreadable, with a message naming the member, except
// in FromTextFieldwise, where it keeps its default and the other members are still read (with
// the hook  void ResetInsaneFields(std::vector<std::string>& problems)  for values out of range).
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/NumberText.h"
#include "services/DateTime.h"
#include "services/OrderedMap.h"

namespace record_json {

using Json = nlohmann::ordered_json;

enum class Form { A, B };

struct AnyVisitor {
    template <class F>
    void operator()(const char*, F&&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, AnyVisitor& v) { T::Fields(t, v); };
template <class T>
concept HasProperties = requires(const T& t, AnyVisitor& v) { t.Properties(v); };
template <class T>
concept HasValidate = requires(const T& t, std::string& why) {
    { t.Validate(why) } -> std::same_as<bool>;
};
template <class T>
concept HasDefault = requires {
    { T::Default() } -> std::convertible_to<T>;
};
template <class T>
concept HasSaneRanges = requires(T& t, std::vector<std::string>& problems) { t.ResetInsaneFields(problems); };
template <class T>
concept HasBeforeSerialize = requires(T& t) { t.OnBeforeSerialize(); };
template <class T>
concept HasAfterDeserialize = requires(T& t) { t.OnAfterDeserialize(); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOrderedMap : std::false_type {};
template <class K, class V>
struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {};

template <class T>
constexpr bool kIsScalar = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

template <class T>
constexpr bool kFormBMember = [] {
    if constexpr (kIsScalar<T>)
        return true;
    else if constexpr (IsVector<T>::value)
        return kIsScalar<typename T::value_type>;
    else
        return false;
}();

// The shortest decimal that reads back as the same float, so 0.1f is written as 0.1.
inline double ShortestDouble(float value) {
    return std::strtod(engine::ShortestText(value).c_str(), nullptr);
}

template <Form F, class T>
Json Encode(const T& value);

template <Form F, class T>
Json EncodeRecordFields(const T& record) {
    Json out = Json::object();
    auto write = [&out](const char* name, const auto& member) {
        using M = std::decay_t<decltype(member)>;
        if constexpr (F == Form::B)
            static_assert(kFormBMember<M>, "a library record holds only scalars, texts and lists of them");
        out[name] = Encode<F>(member);
    };
    T::Fields(record, write);
    if constexpr (F == Form::A && HasProperties<T>) record.Properties(write);
    return out;
}

template <Form F, class T>
Json EncodeRecord(const T& record) {
    if constexpr (HasBeforeSerialize<T>) {
        T copy = record;
        copy.OnBeforeSerialize();
        return EncodeRecordFields<F>(copy);
    } else {
        return EncodeRecordFields<F>(record);
    }
}

template <Form F, class T>
Json Encode(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(ShortestDouble(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Json(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return Json(value.ToIso8601());
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& e : value) out.push_back(Encode<F>(e));
        return out;
    } else if constexpr (IsOptional<T>::value) {
        return value ? Encode<F>(*value) : Json(nullptr);
    } else if constexpr (IsOrderedMap<T>::value) {
        Json out = Json::object();
        for (const auto& [k, v] : value) out[std::to_string(k)] = Encode<F>(v);
        return out;
    } else if constexpr (Record<T>) {
        return EncodeRecord<F>(value);
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this member type");
    }
}

template <class I>
bool ParseIntegerKey(const std::string& text, I& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Why a text could not be read: where (".mapInfo.mapMatrix[3]") and what was wrong.
struct DecodeError {
    std::string path;
    std::string message;
    std::string Text() const {
        std::string where = !path.empty() && path[0] == '.' ? path.substr(1) : path;
        return where.empty() ? message : where + ": " + message;
    }
};

template <Form F, class T>
bool Decode(const Json& j, T& out, DecodeError& error);

template <Form F, class T>
bool DecodeRecord(const Json& j, T& out, DecodeError& error) {
    if (!j.is_object()) {
        error.message = "expected an object";
        return false;
    }
    T value{};
    bool ok = true;
    auto read = [&](const char* name, auto& member) {
        if (!ok) return;
        auto it = j.find(name);
        if (it == j.end()) return;
        if (!Decode<F>(*it, member, error)) {
            error.path = "." + std::string(name) + error.path;
            ok = false;
        }
    };
    T::Fields(value, read);
    if (!ok) return false;
    if constexpr (HasAfterDeserialize<T>) value.OnAfterDeserialize();
    if constexpr (HasValidate<T>) {
        if (!value.Validate(error.message)) return false;
    }
    out = std::move(value);
    return true;
}

template <Form F, class T>
bool Decode(const Json& j, T& out, DecodeError& error) {
    auto fail = [&error](std::string message) {
        error.message = std::move(message);
        return false;
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return fail("expected true or false");
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using I = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if (!j.is_number_integer()) return fail("expected an integer");
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return fail("integer out of range");
            out = static_cast<T>(static_cast<I>(v));
        } else {
            auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())))
                return fail("integer out of range");
            out = static_cast<T>(static_cast<I>(v));
        }
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return fail("expected a number");
        out = static_cast<T>(j.get<double>());
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return fail("expected a text");
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!j.is_string()) return fail("expected a date text");
        auto d = DateTime::ParseIso8601(j.get_ref<const std::string&>());
        if (!d) return fail("not a date: \"" + j.get<std::string>() + "\"");
        out = *d;
        return true;
    } else if constexpr (IsVector<T>::value) {
        T list;
        if (!j.is_null()) {  // null: an older save without the list reads as empty
            if (!j.is_array()) return fail("expected a list");
            list.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                typename T::value_type e{};
                if (!Decode<F>(j[i], e, error)) {
                    error.path = "[" + std::to_string(i) + "]" + error.path;
                    return false;
                }
                list.push_back(std::move(e));
            }
        }
        out = std::move(list);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type v{};
        if (!Decode<F>(j, v, error)) return false;
        out = std::move(v);
        return true;
    } else if constexpr (IsOrderedMap<T>::value) {
        T map;
        if (!j.is_null()) {
            if (!j.is_object()) return fail("expected an object keyed by integers");
            for (auto it = j.begin(); it != j.end(); ++it) {
                std::decay_t<decltype(map.begin()->first)> key{};
                if (!ParseIntegerKey(it.key(), key)) return fail("key \"" + it.key() + "\" is not an integer");
                std::decay_t<decltype(map.begin()->second)> v{};
                if (!Decode<F>(it.value(), v, error)) {
                    error.path = "[" + it.key() + "]" + error.path;
                    return false;
                }
                map[key] = std::move(v);
            }
        }
        out = std::move(map);
        return true;
    } else if constexpr (Record<T>) {
        if (j.is_null()) {  // no object: the plain record
            out = T{};
            return true;
        }
        return DecodeRecord<F>(j, out, error);
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this member type");
    }
}

// The record read member by member from JSON text: a top-level member that cannot be read, or
// that ResetInsaneFields finds out of range, takes the record's default (its Default() when it
// has one, so a bad coin count is a new player's, else the plain constructor's) and is named in
// `problems`; every other member keeps its stored value. nullopt (with `problems` saying why)
// only when the text is not a JSON object at all. Records that check themselves as a whole
// (Validate) are read whole by FromText instead.
template <Form F, Record T>
std::optional<T> FromTextFieldwise(std::string_view text, std::vector<std::string>& problems) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        problems.push_back(j.is_discarded() ? "not valid JSON" : "expected an object");
        return std::nullopt;
    }
    T value{};
    std::optional<Json> defaults;  // made only when a member is bad
    auto read = [&](const char* name, auto& member) {
        auto it = j.find(name);
        if (it == j.end()) return;
        using M = std::decay_t<decltype(member)>;
        M decoded = member;
        DecodeError why;
        if (Decode<F>(*it, decoded, why)) {
            member = std::move(decoded);
            return;
        }
        why.path = "." + std::string(name) + why.path;
        problems.push_back(why.Text());
        if constexpr (HasDefault<T>) {
            if (!defaults) defaults = EncodeRecordFields<F>(static_cast<T>(T::Default()));
            if (auto d = defaults->find(name); d != defaults->end()) {
                DecodeError ignored;
                M fallback{};
                if (Decode<F>(*d, fallback, ignored)) member = std::move(fallback);
            }
        }
    };
    T::Fields(value, read);
    if constexpr (HasAfterDeserialize<T>) value.OnAfterDeserialize();
    if constexpr (HasSaneRanges<T>) value.ResetInsaneFields(problems);
    return value;
}

// The record as compact JSON text; "" when it cannot be written (a text that is not UTF-8).
template <Form F, Record T>
std::string ToText(const T& record) {
    try {
        return EncodeRecord<F>(record).dump();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

// The record read from JSON text; nullopt with `error` saying why when the text is not a valid
// JSON object of this record.
template <Form F, Record T>
std::optional<T> FromText(std::string_view text, std::string& error) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    T record{};
    DecodeError why;
    if (!DecodeRecord<F>(j, record, why)) {
        error = why.Text();
        return std::nullopt;
    }
    return record;
}

}  // namespace record_json
