#pragma once
// Wrappers that let the simple record serialiser carry a list or a map: the list is the field
// `target`; the map travels as two parallel lists `keys` and `values`, filled from the map in
// its order before writing and turned back into the map after reading.
#include <algorithm>
#include <vector>

#include "services/OrderedMap.h"

template <class... T>
class ZeltoSerialization;

template <class T>
class ZeltoSerialization<T> {
public:
    ZeltoSerialization() = default;
    explicit ZeltoSerialization(std::vector<T> list) : target(std::move(list)) {}

    std::vector<T> ToList() const { return target; }

    std::vector<T> target;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("target", self.target);
    }
};

template <class TKey, class TValue>
class ZeltoSerialization<TKey, TValue> {
public:
    ZeltoSerialization() = default;
    explicit ZeltoSerialization(OrderedMap<TKey, TValue> map) : target(std::move(map)) {}

    OrderedMap<TKey, TValue> ToDictionary() const { return target; }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    // The first n pairs, n the shorter list's length; a repeated key keeps its first value.
    void OnAfterDeserialize() {
        target.Clear();
        const size_t n = std::min(keys.size(), values.size());
        for (size_t i = 0; i < n; ++i) target.Add(keys[i], values[i]);
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    OrderedMap<TKey, TValue> target;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("keys", self.keys);
        v("values", self.values);
    }
};
