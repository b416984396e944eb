#pragma once
// What a round controller may ask of the game screen it is played on. The game screen
// implements it; tests and tools may give none (every use checks for null).
class RoundScreen {
public:
    virtual ~RoundScreen() = default;
    // Starts counting the shown score up to the round's true score.
    virtual void CountUpScore() = 0;
    // The gifts and new best may be tested: set when a count-up ends.
    virtual bool CanCheck() const = 0;
    virtual void SetCanCheck(bool canCheck) = 0;
    // The prop buttons show their counts afresh.
    virtual void RefreshProps() = 0;
};
