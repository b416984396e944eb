#pragma once
// The sound, music and video switches.
struct DataGameSettingInfo {
    bool soundOn = true;
    bool musicOn = false;
    bool videoOn = true;  // stored with the others; nothing reads it

    bool operator==(const DataGameSettingInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("soundOn", self.soundOn);
        v("musicOn", self.musicOn);
        v("videoOn", self.videoOn);
    }
};
