// SPDX-License-Identifier: LGPL-3.0-or-later
// Scroll, key, mouse and paint events raised to the host.
#include "support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>

namespace {

// Each row ties a bar lookup to that axis's Change and Scroll signals and its offset getter, using
// pointers to members. This lets one test body cover both bars.
struct BarCase {
    const char *name;
    QScrollBar *(*bar)(const Oculon &);
    void (Oculon::*change)();
    void (Oculon::*scroll)();
    int (Oculon::*offset)() const;
};

const BarCase barCases[] = {
    {"horizontal", hScroll, &Oculon::HScrollChange, &Oculon::HScrollScroll, &Oculon::OculonLeft},
    {"vertical", vScroll, &Oculon::VScrollChange, &Oculon::VScrollScroll, &Oculon::OculonTop},
};

} // namespace

// The canvas is made larger than the viewport both ways, so both bars have a range. The offset is
// read inside each handler, so the recorded numbers prove the canvas had already moved when the
// signal arrived.
TEST(OculonScrollEvents, ChangeAndScrollAreRaisedAfterTheCanvasMoved) {
    for (const BarCase &c : barCases) {
        SCOPED_TRACE(c.name);
        HostForm host;
        host.show();
        Oculon &o = *host.oculon;
        o.setCanvasWidth(12000);
        o.setCanvasHeight(12000);
        QScrollBar *bar = c.bar(o);

        QStringList events;
        QObject::connect(&o, c.change,
                         [&] { events << QString("change %1").arg((o.*c.offset)()); });
        QObject::connect(&o, c.scroll,
                         [&] { events << QString("scroll %1").arg((o.*c.offset)()); });

        bar->setValue(500); // a click or a key: one Change
        bar->setSliderDown(true);
        bar->setSliderPosition(800); // dragging: Scroll events
        bar->setSliderPosition(900);
        bar->setSliderDown(false); // released: one Change
        bar->setSliderDown(true);  // pressed and released without moving: nothing
        bar->setSliderDown(false);

        // A direct value change gives one Change. Moves while the slider is held give one Scroll
        // each. Releasing gives a Change at the final position, and a press and release without
        // movement gives nothing.
        EXPECT_EQ(events, (QStringList{"change 500", "scroll 800", "scroll 900", "change 900"}));
        EXPECT_EQ(bar->value(), 900);
    }
}

TEST(OculonKeyEvents, KeysAreForwardedAndTheHostMaySwallowThem) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;

    QStringList seen;
    // The key handlers take their arguments by reference, so a host can change the values the
    // control goes on to use.
    QObject::connect(&o, &Oculon::KeyDown, [&](int &code, int &shift) {
        seen << QString("down %1 %2").arg(code).arg(shift);
    });
    QObject::connect(&o, &Oculon::KeyPress,
                     [&](int &ascii) { seen << QString("press %1").arg(ascii); });
    QObject::connect(&o, &Oculon::KeyUp, [&](int &code, int &shift) {
        seen << QString("up %1 %2").arg(code).arg(shift);
    });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier, "A");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, "A");
    QCoreApplication::sendEvent(&o, &press);
    QCoreApplication::sendEvent(&o, &release);
    // Shift plus Control is reported as shift 3 on KeyDown, and Shift alone as 1 on KeyUp.
    // KeyPress receives 65 for the text "A".
    EXPECT_EQ(seen, (QStringList{QString("down %1 3").arg(Qt::Key_A), "press 65",
                                 QString("up %1 1").arg(Qt::Key_A)}));

    // The form gets keys the control leaves alone, and none that the host zeroes.
    int keysAtForm = 0;
    // This filter only counts key presses that arrive at the form. It returns false, so the
    // counting never consumes the event.
    struct Counter : QObject {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::KeyPress)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &keysAtForm;
    host.form.installEventFilter(&counter);

    QTest::keyClick(&o, Qt::Key_B);
    EXPECT_EQ(keysAtForm, 1);
    // Once a handler sets ascii to 0, the next key no longer reaches the form, so the count stays
    // at 1.
    QObject::connect(&o, &Oculon::KeyPress, [](int &ascii) { ascii = 0; });
    QTest::keyClick(&o, Qt::Key_C);
    EXPECT_EQ(keysAtForm, 1);
}

TEST(OculonMouseEvents, ClicksOnTheCanvasReachTheHostInTwipsOfTheControlSurface) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    o.setCanvasWidth(12000);
    // A left edge of -1500 twips is 100 pixels at 15 twips per pixel. This moves canvas pixel 110
    // to viewport pixel 10.
    o.setCanvasLeft(-1500); // canvas 100 pixels to the left

    QStringList seen;
    auto record = [&](const char *what) {
        return [&seen, what](int &button, int &shift, float &x, float &y) {
            seen << QString("%1 %2 %3 %4 %5").arg(what).arg(button).arg(shift).arg(x).arg(y);
        };
    };
    QObject::connect(&o, &Oculon::MouseDown, record("down"));
    QObject::connect(&o, &Oculon::MouseUp, record("up"));
    QSignalSpy clicks(&o, &Oculon::Click);
    QSignalSpy doubleClicks(&o, &Oculon::DblClick);

    // Canvas pixel (110, 10) lies 10 pixels (150 twips) inside the viewport's corner.
    QTest::mousePress(o.CanvasBox(), Qt::RightButton, Qt::ControlModifier, QPoint(110, 10));
    QTest::mouseRelease(o.CanvasBox(), Qt::RightButton, Qt::ControlModifier, QPoint(110, 10));
    // The right button is reported as 2 and Control as shift 2. Canvas pixel (110, 10) becomes
    // viewport pixel (10, 10), which is 150 by 150 twips.
    EXPECT_EQ(seen, (QStringList{"down 2 2 150 150", "up 2 2 150 150"}));

    // A double-click on the control must not raise either Click or DblClick.
    QTest::mouseDClick(&o, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0) << "Click is declared but never raised";
    EXPECT_EQ(doubleClicks.count(), 0) << "DblClick is declared but never raised";
}

TEST(OculonPaintEvent, RaisedWhenTheSurfaceIsPainted) {
    HostForm host;
    host.show();
    QSignalSpy paints(host.oculon, &Oculon::Paint);
    // repaint paints at once rather than scheduling a paint, so the Paint signal can be counted
    // without waiting for the event loop.
    host.oculon->repaint();
    EXPECT_GE(paints.count(), 1);
}

TEST(OculonMouseEvents, HoverMovesOverTheCanvasAndTheViewportReachTheHost) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    // 3000 twips is 200 pixels, so the viewport pixel at x 250 lies to the right of the canvas.
    o.setCanvasWidth(3000); // narrower than the viewport, which shows beside it
    waitForLayout(o);
    QStringList seen;
    QObject::connect(&o, &Oculon::MouseMove, [&](int &button, int &shift, float &x, float &y) {
        seen << QString("%1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y);
    });
    const struct {
        QWidget *surface;
        QPoint at;
    } moves[] = {{o.CanvasBox(), QPoint(10, 20)}, {o.ViewportBox(), QPoint(250, 30)}};
    for (const auto &m : moves) {
        // The move event is built with its global position from mapToGlobal and sent straight to
        // the surface. This makes the same path cover both the canvas and the viewport beside it.
        QMouseEvent move(QEvent::MouseMove, m.at, m.surface->mapToGlobal(m.at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m.surface, &move);
    }
    // The canvas sits at left 0 here, so canvas (10, 20) gives 150, 300 twips and viewport (250,
    // 30) gives 3750, 450 twips.
    EXPECT_EQ(seen, (QStringList{"0 0 150 300", "0 0 3750 450"}));
}
