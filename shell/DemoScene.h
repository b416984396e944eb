#pragma once
// A stand-in scene until the game screens exist: a 9x9 board and a tray of three pieces
// that can be dragged onto it, exercising drawing, input and the layer-9 hit test.
namespace engine {
class App;
}

void BuildDemoScene(engine::App& app);
