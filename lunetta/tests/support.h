// SPDX-License-Identifier: LGPL-3.0-or-later
// Helpers shared by the widget tests.
#pragma once

#include "lunetta/error.h"
#include "lunetta/oculon.h"
#include "lunetta/picturebox.h"
#include "lunetta/propertybag.h"
#include "lunetta/twips.h"

#include <QCoreApplication>
#include <QMap>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace Lunetta {
inline void PrintTo(const TwipRect &r, std::ostream *os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
} // namespace Lunetta

inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

// Lets the control's layout timer fire and every posted event run.
inline void waitForLayout(Oculon &oculon) {
    auto *timer = oculon.findChild<QTimer *>(QStringLiteral("tmrResize"));
    QCoreApplication::processEvents();
    for (int i = 0; i < 500 && timer->isActive(); ++i)
        QTest::qWait(2);
    QCoreApplication::processEvents();
}

inline QScrollBar *hScroll(const Oculon &o) {
    return o.findChild<QScrollBar *>("HScroll");
}
inline QScrollBar *vScroll(const Oculon &o) {
    return o.findChild<QScrollBar *>("VScroll");
}
inline QWidget *corner(const Oculon &o) {
    return o.findChild<QWidget *>("picCorner");
}

// A part's place inside the control's border, in twips.
inline Lunetta::TwipRect partTwips(const Oculon &o, const QWidget *part) {
    return Lunetta::twipsFromPixels(part->geometry().translated(-o.frameWidth(), -o.frameWidth()));
}

// Runs `call` and returns the number of the Lunetta::Error it threw (0 when none).
template <typename F> int errorNumberOf(F &&call) {
    try {
        call();
    } catch (const Lunetta::Error &error) {
        return error.number();
    }
    return 0;
}

// A form with one Oculon directly on it.
struct HostForm {
    QWidget form;
    Oculon *oculon;

    HostForm() {
        form.resize(800, 600);
        oculon = new Oculon(&form);
        oculon->setObjectName(QStringLiteral("Oculon1"));
    }
    void show() {
        form.show();
        waitForLayout(*oculon);
    }
};

// Collects the names given to propertyChanged.
struct ChangeLog {
    QStringList names;
    QObject context; // ends the connection with the log
    explicit ChangeLog(Oculon *o) {
        QObject::connect(o, &Oculon::propertyChanged, &context,
                         [this](const QString &n) { names << n; });
    }
};

// A property bag that records the order of reads and writes.
class RecordingBag : public Lunetta::PropertyBag {
  public:
    QMap<QString, QVariant> values;
    QStringList reads;
    QStringList writes;

    QVariant ReadProperty(const QString &name, const QVariant &defaultValue) override {
        reads << name;
        return values.contains(name) ? values.value(name) : defaultValue;
    }
    void WriteProperty(const QString &name, const QVariant &value) override {
        writes << name;
        values.insert(name, value);
    }
};

inline const QStringList &savedKeysInOrder() {
    static const QStringList keys{"AutoRedraw",   "BackColor",    "BorderStyle", "ScrollBars",
                                  "CanvasHeight", "CanvasLeft",   "CanvasTop",   "CanvasWidth",
                                  "Enabled",      "MousePointer", "SnapToForm"};
    return keys;
}
