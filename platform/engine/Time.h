#pragma once
// Frame time, set by the frame loop. Headless runs and tests use a fixed step, so the
// same input gives the same game.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return delta_; }
    static double time() { return time_; }             // seconds since the loop started
    static double realtimeSinceStartup() { return realtime_; }
    static uint64_t frameCount() { return frame_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // True while frames follow the clock (the window); false for fixed-step runs (headless,
    // tests), where waiting on the clock inside a frame changes no outcome.
    static bool realTimeLoop() { return realTimeLoop_; }
    static void SetRealTimeLoop(bool on) { realTimeLoop_ = on; }

    // Frame loop only.
    static void BeginFrame(float dt, double realElapsed) {
        delta_ = dt;
        time_ += dt;
        realtime_ = realElapsed;
        ++frame_;
    }
    static void Reset() {
        delta_ = 0;
        time_ = 0;
        realtime_ = 0;
        frame_ = 0;
    }

private:
    static inline float delta_ = 0;
    static inline double time_ = 0;
    static inline double realtime_ = 0;
    static inline uint64_t frame_ = 0;
    static inline int targetFrameRate_ = 60;
    static inline bool realTimeLoop_ = false;
};

}  // namespace engine
