#pragma once
// Small interface helpers: colours from HTML texts, and pictures loaded from local files
// into an image (the house advertisements).
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace engine {
class Image;
}

class UIUtils {
public:
    // "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name ("red", "grey", ...); a text
    // that does not parse logs a warning and gives black.
    static engine::Color ColorWithHtmlStr(std::string_view colorStr);

    // Loads the PNG at textureLocalUrl (a path, or a "file:///" address) into uiImage, then
    // calls finCallback (after an error too). Start it on a component: it is a timed routine.
    static engine::Routine SetTexture(engine::Image* uiImage, std::string textureLocalUrl,
                                      std::function<void()> finCallback);
};
