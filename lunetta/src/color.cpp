// SPDX-License-Identifier: LGPL-3.0-or-later
#include "lunetta/color.h"

namespace Lunetta {

bool isSystemColor(quint32 value) {
    return (value & 0xFF000000u) == SystemColorFlag;
}

QPalette::ColorRole systemColorRole(quint32 value) {
    switch (value & 0xFFu) {
    case 0x05:
        return QPalette::Base; // window background
    case 0x08:
        return QPalette::WindowText; // window text
    case 0x0C:
        return QPalette::Mid; // application work space
    case 0x0D:
        return QPalette::Highlight; // selected items
    case 0x0E:
        return QPalette::HighlightedText; // text of selected items
    case 0x0F:
        return QPalette::Button; // button face
    case 0x10:
        return QPalette::Dark; // button shadow
    case 0x11:
        return QPalette::PlaceholderText; // greyed text
    case 0x12:
        return QPalette::ButtonText; // button text
    case 0x14:
        return QPalette::Light; // button highlight
    case 0x15:
        return QPalette::Shadow; // dark shadow
    case 0x16:
        return QPalette::Midlight; // light edge
    case 0x17:
        return QPalette::ToolTipText; // tip text
    case 0x18:
        return QPalette::ToolTipBase; // tip background
    default:
        return QPalette::Window;
    }
}

QColor toQColor(quint32 value, const QPalette &palette) {
    if (isSystemColor(value))
        return palette.color(systemColorRole(value));
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

quint32 fromQColor(const QColor &color) {
    const QColor rgb = color.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

} // namespace Lunetta
