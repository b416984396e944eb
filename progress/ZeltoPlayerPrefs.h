#pragma once
// The support library's door to the preference store: plain integers, booleans (1 or 0) and
// texts, and its own small records as flat JSON (form B). Every save goes to the file at once, written in the background.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/PrefsRecordText.h"
#include "services/RecordJson.h"
#include "services/ZeltoLog.h"

class ZeltoPlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue);
    // Unix times and other values beyond 32 bits.
    static std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue);
    // True only when the stored integer is 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    static void SaveInt(std::string_view key, int value);
    static void SaveInt64(std::string_view key, std::int64_t value);
    static void SaveBool(std::string_view key, bool value);
    static void SaveString(std::string_view key, std::string_view value);

    template <record_json::Record T>
    static void SaveJsonData(std::string_view name, const T& data) {
        std::string json = record_json::ToText<record_json::Form::B>(data);
        ZeltoLog::Debug("Save name: " + std::string(name) + " , value : " + json);
        if (json.empty()) {
            ZeltoLog::Warning("Save name: " + std::string(name) + " , ToJson error!");
            return;
        }
        PrefsRecordText::Write(name, json);
    }

    // The record under the key; nullopt when there is none. A text that is not this record is
    // kept aside and also gives nullopt.
    template <record_json::Record T>
    static std::optional<T> LoadFromJson(std::string_view name) {
        auto text = PrefsRecordText::Read(name);
        if (!text) return std::nullopt;
        if constexpr (record_json::HasValidate<T>) {
            std::string why;
            auto record = record_json::FromText<record_json::Form::B, T>(*text, why);
            if (!record) PrefsRecordText::KeepAside(name, *text, why);
            return record;
        } else {
            // Member by member, as the game's own records are read.
            std::vector<std::string> problems;
            auto record = record_json::FromTextFieldwise<record_json::Form::B, T>(*text, problems);
            if (!record) PrefsRecordText::KeepAside(name, *text, problems.empty() ? "" : problems.front());
            else if (!problems.empty()) PrefsRecordText::KeepAsideFields(name, *text, problems);
            return record;
        }
    }
};
