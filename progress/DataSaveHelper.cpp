/*
 * Counts a key as existing only when its text is non-empty.
 */
#include "progress/DataSaveHelper.h"

#include "platform/engine/PrefsStore.h"

bool DataSaveHelper::IsKeyExist(std::string_view keyName) { return !engine::Prefs().GetString(keyName).empty(); }
