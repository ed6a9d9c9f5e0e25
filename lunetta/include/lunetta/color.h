// Lunetta — a scrollable canvas widget for Qt 6.
// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "lunetta/lunetta_global.h"

#include <QColor>
#include <QPalette>

namespace Lunetta {

// Colours are 32-bit values: 0x00BBGGRR is a plain colour, 0x800000nn is system colour
// number nn, which follows the widget's palette (0x8000000F is the face of buttons).
constexpr quint32 SystemColorFlag = 0x80000000u;
constexpr quint32 ButtonFaceColor = 0x8000000Fu;

LUNETTA_EXPORT bool isSystemColor(quint32 value);
// The palette role that stands for a system colour (Window for numbers it does not know).
LUNETTA_EXPORT QPalette::ColorRole systemColorRole(quint32 value);
// The colour a value shows in `palette`.
LUNETTA_EXPORT QColor toQColor(quint32 value, const QPalette &palette = QPalette());
// The plain-colour value of a QColor (alpha is dropped).
LUNETTA_EXPORT quint32 fromQColor(const QColor &color);

} // namespace Lunetta
