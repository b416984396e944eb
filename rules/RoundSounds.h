#pragma once
// The clear sounds of a round. The audio manager plugs itself in at start-up; until then
// (and in tests that do not listen) the calls are silent.
class RoundSounds {
public:
    virtual ~RoundSounds() = default;
    // More than one line cleared by one placement.
    virtual void PlayInCombo() {}
    // Exactly one line cleared: clip number `clipIndex` of the strike clips.
    virtual void PlayInStrike(int clipIndex) {}
    // How many strike clips there are (one per strike length).
    virtual int ComboClipCount() const { return 0; }
    // A phase gift opens; the tray is refreshed; a prop button is pressed.
    virtual void PlayInBoxOpen() {}
    virtual void PlayInRefresh() {}
    virtual void PlayInButtonClick() {}

    static RoundSounds& Get() {
        static RoundSounds silent;
        return current_ ? *current_ : silent;
    }
    static RoundSounds* Set(RoundSounds* sounds) {
        RoundSounds* old = current_;
        current_ = sounds;
        return old;
    }

private:
    static inline RoundSounds* current_ = nullptr;
};
