/*
 * Plain data for a button: the constructor takes id, label, background and callback, while text
 * colour and size keep their defaults, white and 35, until the fields are changed.
 */
#pragma once
// One button of a message dialog.
#include <functional>
#include <string>

#include "platform/engine/Math.h"

class MsgBtnData {
public:
    int id = 0;
    std::string text;
    engine::Color textColor = engine::Color::White();
    engine::Color bgColor = engine::Color::Black();
    int textSize = 35;
    std::function<void()> callback;  // may be empty

    MsgBtnData() = default;
    MsgBtnData(int id_, std::string text_, engine::Color bg, std::function<void()> cb)
        : id(id_), text(std::move(text_)), bgColor(bg), callback(std::move(cb)) {}

    void SefeCallback() const;
};
