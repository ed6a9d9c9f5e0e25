// Lunetta — a scrollable canvas widget for Qt 6.
// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "lunetta/lunetta_global.h"

#include <QRect>

namespace Lunetta {

// Public lengths and positions are twips: 15 twips to a device-independent pixel.
constexpr int TwipsPerPixel = 15;

// A rectangle in twips. Unlike QRect it never computes a right or bottom edge, so any
// 32-bit width is safe to hold.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipRect &a, const TwipRect &b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const TwipRect &a, const TwipRect &b) { return !(a == b); }
};

// Nearest pixel to a length in twips, halves to the even neighbour.
LUNETTA_EXPORT int pixelsFromTwips(qint64 twips);
LUNETTA_EXPORT qint64 twipsFromPixels(int pixels);
LUNETTA_EXPORT QRect pixelsFromTwips(const TwipRect &twips);
LUNETTA_EXPORT TwipRect twipsFromPixels(const QRect &pixels);

// Rounds to the nearest integer (halves to even) and checks that it fits 16 bits signed;
// throws Error 6 "Overflow" when it does not.
LUNETTA_EXPORT qint16 toInt16(double value);

} // namespace Lunetta
