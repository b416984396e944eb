#pragma once
// Delayed calls: run an action one frame or some seconds later, on the frame loop.
#include <functional>

class CoroutineController {
public:
    static void DoWaitToDo(std::function<void()> callback);
    static void DoWaitToDo(float time, std::function<void()> callback);
};
