#pragma once
// The game's records in the preference store, as compact JSON (form A: members in declaration
// order then read-only properties, enumerations as integers, integer-keyed dictionaries as
// objects, dates as ISO 8601 local time). Every save flushes at once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "progress/PrefsRecordText.h"
#include "services/RecordJson.h"

class DataSaveHelper {
public:
    template <record_json::Record T>
    static void Save(std::string_view name, const T& data) {
        std::string text = record_json::ToText<record_json::Form::A>(data);
        if (text.empty()) {
            // Storing nothing would read back as "no record" and lose the stored one.
            engine::Log::Error("Save \"" + std::string(name) + "\": the record could not be written as JSON; kept the stored one");
            return;
        }
        PrefsRecordText::Write(name, text);
    }

    // The record under the key; nullopt when there is none. A text that is not this record is
    // kept aside (see PrefsRecordText) and also gives nullopt, so the caller's defaults may
    // replace it safely.
    //
    // A record that checks itself as a whole (Validate, like the saved game) is refused whole.
    // Any other is read member by member: a bad member takes its default, the others keep
    // their values, and the text is kept aside all the same.
    template <record_json::Record T>
    static std::optional<T> Load(std::string_view name) {
        auto text = PrefsRecordText::Read(name);
        if (!text) return std::nullopt;
        if constexpr (record_json::HasValidate<T>) {
            std::string why;
            auto record = record_json::FromText<record_json::Form::A, T>(*text, why);
            if (!record) PrefsRecordText::KeepAside(name, *text, why);
            return record;
        } else {
            std::vector<std::string> problems;
            auto record = record_json::FromTextFieldwise<record_json::Form::A, T>(*text, problems);
            if (!record) PrefsRecordText::KeepAside(name, *text, problems.empty() ? "" : problems.front());
            else if (!problems.empty()) PrefsRecordText::KeepAsideFields(name, *text, problems);
            return record;
        }
    }

    // True when the key holds a non-empty text.
    static bool IsKeyExist(std::string_view keyName);
};
