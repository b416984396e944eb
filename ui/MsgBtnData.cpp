/*
 * Runs the button's callback, or does nothing when it is empty.
 */
#include "ui/MsgBtnData.h"

void MsgBtnData::SefeCallback() const {
    if (callback) callback();
}
