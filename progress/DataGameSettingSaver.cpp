/*
 * Keeps the switches in memory and writes the whole record back in each setter, so the store
 * follows every change.
 */
#include "progress/DataGameSettingSaver.h"

#include "progress/DataSaveHelper.h"

DataGameSettingSaver& DataGameSettingSaver::Instance() {
    // Built on the first call, so that is when the settings are read from the store.
    static DataGameSettingSaver saver;
    return saver;
}

DataGameSettingSaver::DataGameSettingSaver() { InitData(); }

void DataGameSettingSaver::InitData() {
    auto loaded = DataSaveHelper::Load<DataGameSettingInfo>(GameSettingSaveName);
    settingInfo = loaded ? *loaded : DataGameSettingInfo{};
    Save();
}

void DataGameSettingSaver::Save() { DataSaveHelper::Save(GameSettingSaveName, settingInfo); }

void DataGameSettingSaver::SetGameMusic(bool isOn) {
    settingInfo.musicOn = isOn;
    Save();
}

void DataGameSettingSaver::SetGameSound(bool isOn) {
    settingInfo.soundOn = isOn;
    Save();
}

void DataGameSettingSaver::SetVideoPlay(bool isOn) {
    settingInfo.videoOn = isOn;
    Save();
}
