#pragma once
// A small map that keeps its keys in insertion order, as saved records expect (a dictionary
// is written with its members in the order its entries were added). Lookups are linear,
// which suits the dozen-entry maps of the player's records.
#include <algorithm>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    V* Find(const K& key) {
        auto it = Locate(key);
        return it == items_.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const value_type& e) { return e.first == key; });
        return it == items_.end() ? nullptr : &it->second;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // The value of the key, added at the end (value-initialised) when missing.
    V& operator[](const K& key) {
        auto it = Locate(key);
        if (it != items_.end()) return it->second;
        items_.emplace_back(key, V{});
        return items_.back().second;
    }
    // Adds the entry at the end; false (and no change) when the key is already there.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        items_.emplace_back(key, std::move(value));
        return true;
    }
    bool Remove(const K& key) {
        auto it = Locate(key);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    void Clear() { items_.clear(); }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool operator==(const OrderedMap&) const = default;

private:
    iterator Locate(const K& key) {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& e) { return e.first == key; });
    }

    std::vector<value_type> items_;
};
