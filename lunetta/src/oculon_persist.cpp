// SPDX-License-Identifier: LGPL-3.0-or-later
// Oculon: saving and loading the eleven properties through the host's property bag.
#include "lunetta/color.h"
#include "lunetta/error.h"
#include "lunetta/oculon.h"
#include "lunetta/propertybag.h"

#include <QLocale>
#include <cmath>
#include <limits>

using Lunetta::Error;
using Lunetta::PropertyBag;

namespace {

// A number that is not an integer goes to the nearest one, halves to the even neighbour,
// as lengths are rounded everywhere else.
qint64 roundedInteger(double value) {
    if (std::isnan(value))
        throw Error::typeMismatch();
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -9.2e18 && rounded <= 9.2e18))
        throw Error::overflow();
    return qint64(rounded);
}

// Settings stores hand values back as text; typed stores keep their types (a JSON-backed
// store holds every number as a double). All are accepted, anything else is a type
// mismatch.
qint64 toInteger(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            throw Error::overflow();
        return qint64(v);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return roundedInteger(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok, 10);
        if (ok)
            return number;
        if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            const qulonglong hex = text.mid(2).toULongLong(&ok, 16);
            if (ok && hex <= 0xFFFFFFFFull)
                return qint64(hex);
            throw Error::typeMismatch();
        }
        const double real = QLocale::c().toDouble(text, &ok);
        if (ok)
            return roundedInteger(real);
        throw Error::typeMismatch();
    }
    default:
        throw Error::typeMismatch();
    }
}

qint64 readInteger(PropertyBag &bag, const char *key, qint64 fallback, qint64 low, qint64 high) {
    const qint64 value = toInteger(bag.ReadProperty(QLatin1String(key), fallback));
    if (value < low || value > high)
        throw Error::overflow();
    return value;
}

int readInt16(PropertyBag &bag, const char *key, int fallback) {
    return int(readInteger(bag, key, fallback, -32768, 32767));
}

int readInt32(PropertyBag &bag, const char *key, int fallback) {
    return int(readInteger(bag, key, fallback, std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max()));
}

quint32 readColor(PropertyBag &bag, const char *key, quint32 fallback) {
    // Written signed; an unsigned reading of the same bits is accepted too.
    return quint32(readInteger(bag, key, fallback, std::numeric_limits<qint32>::min(),
                               std::numeric_limits<quint32>::max()));
}

bool readBool(PropertyBag &bag, const char *key, bool fallback) {
    const QVariant value = bag.ReadProperty(QLatin1String(key), fallback);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return toInteger(value) != 0;
}

struct SavedProperties {
    bool autoRedraw;
    quint32 backColor;
    int borderStyle;
    int scrollBars;
    int canvasHeight;
    int canvasLeft;
    int canvasTop;
    int canvasWidth;
    bool enabled;
    int mousePointer;
    bool snapToForm;
};

SavedProperties readAll(PropertyBag &bag) {
    SavedProperties p{};
    p.autoRedraw = readBool(bag, "AutoRedraw", false);
    p.backColor = readColor(bag, "BackColor", Lunetta::ButtonFaceColor);
    p.borderStyle = readInt16(bag, "BorderStyle", 1);
    p.scrollBars = readInt32(bag, "ScrollBars", 3);
    p.canvasHeight = readInt32(bag, "CanvasHeight", -1);
    p.canvasLeft = readInt32(bag, "CanvasLeft", 0);
    p.canvasTop = readInt32(bag, "CanvasTop", 0);
    p.canvasWidth = readInt32(bag, "CanvasWidth", -1);
    p.enabled = readBool(bag, "Enabled", true);
    p.mousePointer = readInt16(bag, "MousePointer", 0);
    p.snapToForm = readBool(bag, "SnapToForm", false);
    if (p.borderStyle != Oculon::BorderNone && p.borderStyle != Oculon::BorderFixedSingle)
        throw Error::invalidPropertyValue();
    return p;
}

} // namespace

void Oculon::ReadProperties(PropertyBag &bag) {
    if (m_viewportBox)
        throw Error::invalidArgument(); // properties are loaded before the first show

    const SavedProperties saved = readAll(bag); // nothing changes when a value is bad

    // A loaded control starts from zeroed fields, not from the new-control defaults.
    zeroFields();
    setAutoRedraw(saved.autoRedraw);
    setBackColor(saved.backColor);
    setBorderStyle(saved.borderStyle);
    setScrollBars(saved.scrollBars);
    setCanvasHeight(saved.canvasHeight);
    if (saved.canvasLeft <= 0) // offsets above 0 are ignored, as their setters ignore them
        m_canvasLeft = saved.canvasLeft;
    if (saved.canvasTop <= 0)
        m_canvasTop = saved.canvasTop;
    setCanvasWidth(saved.canvasWidth);
    m_enabled = saved.enabled;
    if (!m_designTime)
        QWidget::setEnabled(m_enabled); // the surface and the property are one value
    setMousePointer(saved.mousePointer);
    setSnapToForm(saved.snapToForm);

    // A canvas size saved as -1 (never shown) or missing still means "the control's size at
    // the first show"; leaving it at 0 would hide every widget on the canvas.
    if (m_canvasHeight < 1)
        m_canvasHeight = -1;
    if (m_canvasWidth < 1)
        m_canvasWidth = -1;
}

void Oculon::WriteProperties(PropertyBag &bag) const {
    bag.WriteProperty(QStringLiteral("AutoRedraw"), m_autoRedraw);
    // Colours are saved as signed 32-bit values (a system colour is negative).
    bag.WriteProperty(QStringLiteral("BackColor"), qint32(m_backColor));
    bag.WriteProperty(QStringLiteral("BorderStyle"), int(m_borderStyle));
    bag.WriteProperty(QStringLiteral("ScrollBars"), m_scrollBars);
    bag.WriteProperty(QStringLiteral("CanvasHeight"), m_canvasHeight);
    bag.WriteProperty(QStringLiteral("CanvasLeft"), m_canvasLeft);
    bag.WriteProperty(QStringLiteral("CanvasTop"), m_canvasTop);
    bag.WriteProperty(QStringLiteral("CanvasWidth"), m_canvasWidth);
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled);
    bag.WriteProperty(QStringLiteral("MousePointer"), int(m_mousePointer));
    bag.WriteProperty(QStringLiteral("SnapToForm"), m_snapToForm);
}
