#pragma once
// The sound, music and video switches, saved under "GameSetting". The record is loaded (or
// made, with sound on, music off and video on, and saved at once) when the saver is created.
#include <string>

#include "progress/DataGameSettingInfo.h"

class DataGameSettingSaver {
public:
    static DataGameSettingSaver& Instance();

    // Runs InitData. Tests make their own savers; the game uses Instance().
    DataGameSettingSaver();

    static constexpr const char* GameSettingSaveName = "GameSetting";
    DataGameSettingInfo settingInfo;

    void InitData();
    void Save();

    void SetGameMusic(bool isOn);
    void SetGameSound(bool isOn);
    void SetVideoPlay(bool isOn);
    bool GetSoundOn() const { return settingInfo.soundOn; }
    bool GetMusicOn() const { return settingInfo.musicOn; }
    bool GetVideoOn() const { return settingInfo.videoOn; }
};
