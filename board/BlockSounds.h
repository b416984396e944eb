#pragma once
// The sounds a piece makes. The audio manager plugs itself in at start-up; until then
// (and in tests) the calls are silent.
class BlockSounds {
public:
    virtual ~BlockSounds() = default;
    virtual void PlayInPlaceBlock() {}
    virtual void PlayInBackBlock() {}
    virtual void PlayInRotation() {}

    static BlockSounds& Get() {
        static BlockSounds silent;
        return current_ ? *current_ : silent;
    }
    // The previous one is returned so it can be put back.
    static BlockSounds* Set(BlockSounds* sounds) {
        BlockSounds* old = current_;
        current_ = sounds;
        return old;
    }

private:
    static inline BlockSounds* current_ = nullptr;
};
