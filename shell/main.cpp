// Entry point of the game executable.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    bool headless = false;
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) headless = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    engine::App app;
    if (frames < 0) frames = headless ? 60 : 600;
    app.Run(frames);
    engine::Log::Info("Ran " + std::to_string(frames) + " frames");
    return 0;
}
