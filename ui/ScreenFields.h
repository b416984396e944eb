#pragma once
// Template readers shared by the screens' Load: a field that names one object of the
// template (by path) or a list of them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"

class ScreenFields {
public:
    template <class T>
    static void One(const nlohmann::json& f, engine::PrefabContext& ctx, const char* key, engine::Ref<T>& ref) {
        if (auto it = f.find(key); it != f.end()) ctx.Bind(ref, *it);
    }
    template <class T>
    static void List(const nlohmann::json& f, engine::PrefabContext& ctx, const char* key,
                     std::vector<engine::Ref<T>>& refs) {
        auto it = f.find(key);
        if (it == f.end()) return;
        if (!it->is_array()) {
            ctx.Error(std::string("\"") + key + "\" must be a list of paths");
            return;
        }
        refs.assign(it->size(), {});
        for (size_t i = 0; i < it->size(); ++i) ctx.Bind(refs[i], (*it)[i]);
    }
    template <class T>
    static void RemapAll(const engine::CloneMap& map, std::vector<engine::Ref<T>>& refs) {
        for (auto& r : refs) map.Remap(r);
    }
};
