#pragma once

#include <QRect>

namespace tecloria {

// The windows plan their controls' sizes and positions in twips: 15 twips make one logical
// pixel. Each planned measure is turned into pixels on its own, where it is named, and the
// windows do their arithmetic in pixels.
inline constexpr int kTwipsPerPixel = 15;

constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

}  // namespace tecloria
