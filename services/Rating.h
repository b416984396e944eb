#pragma once
// The store rating (RateController): whether the rating prompt is due at the end of a classic
// game, the stars the player gave, and the "rated" flag the ads and the prompt read. Until it
// exists the prompt is never due and the game counts as not rated.
#include <string>

class Rating {
public:
    virtual ~Rating() = default;

    // Asked once per classic game over; counts the asks.
    virtual bool IsShowRate() { return false; }
    // Marks the game rated; more than four stars opens the store page.
    virtual void Rate(int star, const std::string& iOSAppId) {}
    virtual void SetRated(bool rated) {}
    virtual bool IsRated() { return false; }
};
