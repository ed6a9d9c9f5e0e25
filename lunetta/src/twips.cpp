// SPDX-License-Identifier: LGPL-3.0-or-later
#include "lunetta/twips.h"

#include "lunetta/error.h"

#include <cmath>

namespace Lunetta {

// The count is divided as a double and rounded to the nearest whole pixel, so a twip count that is
// not a multiple of TwipsPerPixel still maps to the closest pixel instead of being cut toward
// zero.
int pixelsFromTwips(qint64 twips) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return int(std::nearbyint(double(twips) / TwipsPerPixel));
}

// The pixel count is widened to qint64 before the multiply, so large pixel values cannot overflow
// int during the product.
qint64 twipsFromPixels(int pixels) {
    return qint64(pixels) * TwipsPerPixel;
}

// Each edge and extent is converted on its own, so the width is rounded from the twip width itself
// rather than from a rounded right edge minus a rounded left edge.
QRect pixelsFromTwips(const TwipRect &twips) {
    return QRect(pixelsFromTwips(twips.left), pixelsFromTwips(twips.top),
                 pixelsFromTwips(twips.width), pixelsFromTwips(twips.height));
}

// Each 64-bit product is narrowed back to int to fill the TwipRect fields.
TwipRect twipsFromPixels(const QRect &pixels) {
    return TwipRect{int(twipsFromPixels(pixels.x())), int(twipsFromPixels(pixels.y())),
                    int(twipsFromPixels(pixels.width())), int(twipsFromPixels(pixels.height()))};
}

// The value is rounded first and the rounded value is range-checked. For example, 32767.4 rounds
// to 32767 and is returned, while 32767.6 rounds to 32768 and throws.
qint16 toInt16(double value) {
    const double rounded = std::nearbyint(value);
    // The test is written as a negated "inside the range" check, so a NaN fails both comparisons
    // and also throws the overflow error.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw Error::overflow();
    return qint16(rounded);
}

} // namespace Lunetta
