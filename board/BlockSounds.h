#pragma once
// The sounds a piece makes. The board has no audio of its own: whoever moves a piece hands
// in the sounds to play (the round's, from its connections). Silent() plays nothing (tests,
// tools).
class BlockSounds {
public:
    virtual ~BlockSounds() = default;
    virtual void PlayInPlaceBlock() {}
    virtual void PlayInBackBlock() {}
    virtual void PlayInRotation() {}

    static BlockSounds& Silent() {
        static BlockSounds silent;
        return silent;
    }
};
