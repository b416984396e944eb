#pragma once
// The sounds of a round: its pieces' (placed, sent back, turned) and its clears, gifts and
// prop buttons. The audio manager implements it; a round made without one is silent.
#include "board/BlockSounds.h"

class RoundSounds : public BlockSounds {
public:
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
    // A collected item reaches its counter.
    virtual void PlayInCollectFlower() {}
};
