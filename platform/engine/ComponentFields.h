#pragma once
// A component whose template fields are listed once. The list drives loading from the
// template, the copy made by Instantiate and the remapping of references into the copy:
//
//   class UIPause : public engine::FieldsT<UIPause, UIFloatDialog> {
//   public:
//       static constexpr const char* kTypeName = "UIPause";
//       engine::Ref<engine::Button> btnClose;
//       float delay = 0;
//       template <class V, class... S> static void Fields(V&& v, S&... s) {
//           v("btnClose", s.btnClose...);
//           v("delay", s.delay...);
//       }
//   };
//
// Fields are references (Ref<T>, a path in the template), lists of references (of any
// length, or of a fixed one: std::array), numbers, booleans, texts, points (Vec2), three
// numbers (float[3]), colours and enumerations (as integers, or by name with EnumNames<E>);
// any other type (a sound clip, a sprite) reads and describes itself through a FieldKind<M>
// specialisation beside the type. A copy
// starts from a new object and takes the listed fields of every listed level of its class, so
// state that is not listed (what a running component builds for itself) never leaks from a
// template into a copy; an engine base that lists nothing is copied whole, as it always is. A
// component that reads more than its list (checks, conversions) defines Load itself and calls
// LoadListedFields first; keys that Load alone reads (they convert into listed fields) are
// named in `static constexpr const char* kLoadOnlyKeys[]`. A base that only shares fields
// (it is never made itself) is FieldsT<T, Base, /*Abstract=*/true>.
#include <algorithm>
#include <array>
#include <concepts>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"

namespace engine {

template <class T>
struct IsRefT : std::false_type {};
template <class T>
struct IsRefT<Ref<T>> : std::true_type {};
template <class T>
struct IsRefListT : std::false_type {};
template <class T>
struct IsRefListT<std::vector<Ref<T>>> : std::true_type {};
// A list of references of a fixed length, which the template must give in full.
template <class T>
struct IsRefArrayT : std::false_type {};
template <class T, size_t N>
struct IsRefArrayT<std::array<Ref<T>, N>> : std::true_type {};

// A field type the engine does not know:
//   template <> struct engine::FieldKind<Clip> {
//       static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, Clip& member);
//       static std::string Describe(const Clip& member);  // the same text for equal values
//   };
template <class M>
struct FieldKind;
template <class M>
concept OwnFieldKind = requires(const nlohmann::json& j, PrefabContext& ctx, M& m) {
    FieldKind<M>::Load(j, ctx, "", m);
    { FieldKind<M>::Describe(m) } -> std::convertible_to<std::string>;
};

// An enumeration a template gives by name ("Elastic") rather than by number:
//   template <> struct engine::EnumNames<ScrollRect::MovementType> {
//       static constexpr std::pair<const char*, ScrollRect::MovementType> kNames[] = {{"Elastic", ...}, ...};
//   };
template <class E>
struct EnumNames;
template <class E>
    requires requires { EnumNames<E>::kNames; }
struct FieldKind<E> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, E& member) {
        if (j.is_string())
            for (const auto& [text, value] : EnumNames<E>::kNames)
                if (j.get<std::string>() == text) {
                    member = value;
                    return;
                }
        ctx.Error(std::string("unknown ") + name + " " + j.dump());
    }
    static std::string Describe(const E& member) {
        for (const auto& [text, value] : EnumNames<E>::kNames)
            if (member == value) return text;
        return std::to_string(static_cast<long long>(member));
    }
};

// A point or size: [x, y], or one number for both.
template <>
struct FieldKind<Vec2> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, Vec2& member) {
        if (j.is_number()) member = {j.get<float>(), j.get<float>()};
        else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
            member = {j[0].get<float>(), j[1].get<float>()};
        else ctx.Error(std::string("\"") + name + "\" is not [x, y]");
    }
    static std::string Describe(const Vec2& v) { return nlohmann::json::array({v.x, v.y}).dump(); }
};

// Three numbers (a position, a scale): [x, y, z], [x, y] (z 0), or one number for all three.
inline bool ReadVec3(const nlohmann::json& j, float out[3]) {
    if (j.is_number()) {
        out[0] = out[1] = out[2] = j.get<float>();
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    for (size_t i = 0; i < 3; ++i) out[i] = i < j.size() ? j[i].get<float>() : 0;
    return true;
}
template <>
struct FieldKind<float[3]> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, float (&member)[3]) {
        if (!ReadVec3(j, member)) ctx.Error(std::string("\"") + name + "\" is not a number or [x, y(, z)]");
    }
    static std::string Describe(const float (&v)[3]) { return nlohmann::json::array({v[0], v[1], v[2]}).dump(); }
};

// A colour as "#RRGGBB" or "#RRGGBBAA".
template <>
struct FieldKind<Color> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, Color& member) {
        if (!j.is_string() || !Color::FromHtml(j.get<std::string>().c_str(), member))
            ctx.Error(std::string("\"") + name + "\" " + j.dump() + " is not a colour");
    }
    static std::string Describe(const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}).dump(); }
};

// One field as the template test sees it: a reference's targets, or a value's text.
class FieldDescriber {
public:
    virtual ~FieldDescriber() = default;
    // `targets` holds one entry per reference (null when unbound).
    virtual void Field(const char* name, const std::vector<const Trackable*>& targets, const std::string& value) = 0;
    // The class also reads fields through a base that does not list them (an engine component).
    virtual void UnlistedBase() {}
    // A key Load reads beyond the list, converting it into listed fields.
    virtual void LoadOnlyKey(const char*) {}

    template <class M>
    void operator()(const char* name, const M& member) {
        if constexpr (OwnFieldKind<M>) {
            Field(name, {}, FieldKind<M>::Describe(member));
        } else if constexpr (IsRefT<M>::value) {
            Field(name, {member.Get()}, {});
        } else if constexpr (IsRefListT<M>::value || IsRefArrayT<M>::value) {
            std::vector<const Trackable*> targets;
            for (const auto& r : member) targets.push_back(r.Get());
            Field(name, targets, {});
        } else if constexpr (std::is_enum_v<M>) {
            Field(name, {}, std::to_string(static_cast<long long>(member)));
        } else {
            Field(name, {}, nlohmann::json(member).dump());
        }
    }
};

namespace fields {

struct Loader {
    const nlohmann::json& f;
    PrefabContext& ctx;

    template <class M>
    void operator()(const char* name, M& member) {
        auto it = f.find(name);
        if (it == f.end()) return;
        const nlohmann::json& j = *it;
        if constexpr (OwnFieldKind<M>) {
            FieldKind<M>::Load(j, ctx, name, member);
        } else if constexpr (IsRefT<M>::value) {
            ctx.Bind(member, j);
        } else if constexpr (IsRefListT<M>::value) {
            if (!j.is_array()) {
                ctx.Error(std::string("\"") + name + "\" is not a list of paths");
                return;
            }
            member.assign(j.size(), {});
            for (size_t i = 0; i < j.size(); ++i) ctx.Bind(member[i], j[i]);
        } else if constexpr (IsRefArrayT<M>::value) {
            if (!j.is_array() || j.size() != member.size()) {
                ctx.Error(std::string("\"") + name + "\" must list " + std::to_string(member.size()) + " paths");
                return;
            }
            for (size_t i = 0; i < j.size(); ++i) ctx.Bind(member[i], j[i]);
        } else if constexpr (std::is_same_v<M, bool>) {
            if (j.is_boolean()) member = j.get<bool>();
            else if (j.is_number()) member = j.get<double>() != 0;
            else ctx.Error(std::string("\"") + name + "\" is not true or false");
        } else if constexpr (std::is_enum_v<M>) {
            if (j.is_number_integer()) member = static_cast<M>(j.get<long long>());
            else ctx.Error(std::string("\"") + name + "\" is not an integer");
        } else if constexpr (std::is_arithmetic_v<M>) {
            if (j.is_number()) member = j.get<M>();
            else ctx.Error(std::string("\"") + name + "\" is not a number");
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (j.is_string()) member = j.get<std::string>();
            else ctx.Error(std::string("\"") + name + "\" is not a text");
        } else {
            static_assert(sizeof(M) == 0, "a listed field of a type the template cannot hold");
        }
    }
};

struct Remapper {
    const CloneMap& map;
    template <class M>
    void operator()(const char*, M& member) {
        if constexpr (IsRefT<M>::value) {
            map.Remap(member);
        } else if constexpr (IsRefListT<M>::value || IsRefArrayT<M>::value) {
            for (auto& r : member) map.Remap(r);
        }
    }
};

struct Copier {
    template <class M>
    void operator()(const char*, M& to, const M& from) {
        if constexpr (std::is_array_v<M>) std::copy(std::begin(from), std::end(from), std::begin(to));
        else to = from;
    }
};

template <class T>
concept Listed = requires(T& t, Copier& c) { T::Fields(c, t, t); };

}  // namespace fields

// The base of a listed component. The overrides that walk the list are declared in the class
// with NF_LISTED_FIELDS(T) and defined in its source file with NF_LISTED_FIELDS_DEFINE(T),
// where the types of the referenced components are complete.
template <class T, class Base = Component, bool Abstract = false>
class FieldsT : public std::conditional_t<Abstract, Base, ComponentT<T, Base>> {
    using Top = std::conditional_t<Abstract, Base, ComponentT<T, Base>>;

public:
    using Top::Top;
    using FieldsBase = Base;
    FieldsT() = default;
    bool ListsFields() const override { return true; }

protected:
    // A copy starts new at a listed base (CopyListedFields fills it in) and copies an
    // unlisted one (the plain component, an engine component) as that base copies itself.
    FieldsT(const FieldsT& o) : FieldsT(o, std::bool_constant<fields::Listed<Base>>{}) {}
    // The listed fields of this class and of its listed bases; the plain component's state.
    template <class Src>
    void CopyListedFields(const Src& from) {
        if constexpr (fields::Listed<Base>) Base::CopyListedFields(from);
        T::Fields(fields::Copier{}, static_cast<T&>(*this), static_cast<const T&>(from));
    }
    void LoadListedFields(const nlohmann::json& f, PrefabContext& ctx) {
        Base::Load(f, ctx);
        T::Fields(fields::Loader{f, ctx}, static_cast<T&>(*this));
    }
    void RemapListedFields(const CloneMap& map) {
        Base::RemapReferences(map);
        T::Fields(fields::Remapper{map}, static_cast<T&>(*this));
    }
    void DescribeListedFields(FieldDescriber& d) const {
        if constexpr (!fields::Listed<Base> && !std::is_same_v<Base, Component>) d.UnlistedBase();
        Base::DescribeFields(d);
        T::Fields(d, static_cast<const T&>(*this));
        if constexpr (requires { T::kLoadOnlyKeys; })
            for (const char* key : T::kLoadOnlyKeys) d.LoadOnlyKey(key);
    }
    template <class, class, bool>
    friend class FieldsT;

private:
    FieldsT(const FieldsT&, std::true_type) : Top() {}
    FieldsT(const FieldsT& o, std::false_type) : Top(o) {}
};

}  // namespace engine

// In the class: the copy, the load, the remap and the description, all from the list.
#define NF_LISTED_FIELDS(T)                                                       \
    T(const T& o);                                                                \
    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override; \
    void RemapReferences(const engine::CloneMap& map) override;                   \
    void DescribeFields(engine::FieldDescriber& d) const override

// In the source file. A class that reads more than its list defines Load itself instead
// (NF_LISTED_FIELDS_DEFINE_BUT_LOAD) and calls LoadListedFields first.
#define NF_LISTED_FIELDS_DEFINE_BUT_LOAD(T)                                             \
    T::T(const T& o) : FieldsT(o) { CopyListedFields(o); }                              \
    void T::RemapReferences(const engine::CloneMap& map) { RemapListedFields(map); }    \
    void T::DescribeFields(engine::FieldDescriber& d) const { DescribeListedFields(d); }
#define NF_LISTED_FIELDS_DEFINE(T)      \
    NF_LISTED_FIELDS_DEFINE_BUT_LOAD(T) \
    void T::Load(const nlohmann::json& f, engine::PrefabContext& ctx) { LoadListedFields(f, ctx); }
