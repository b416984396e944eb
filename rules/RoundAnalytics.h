#pragma once
// Play-time reporting of a running round. The analytics dispatcher plugs itself in; until
// then the time is not counted anywhere.
class RoundAnalytics {
public:
    virtual ~RoundAnalytics() = default;
    // Called once per frame of play with the frame time.
    virtual void LogGameTimeSpan(float seconds) {}

    static RoundAnalytics& Get() {
        static RoundAnalytics none;
        return current_ ? *current_ : none;
    }
    static RoundAnalytics* Set(RoundAnalytics* analytics) {
        RoundAnalytics* old = current_;
        current_ = analytics;
        return old;
    }

private:
    static inline RoundAnalytics* current_ = nullptr;
};
