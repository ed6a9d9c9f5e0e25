// SPDX-License-Identifier: LGPL-3.0-or-later
// Scrolling by the mouse wheel, by keys, and by keyboard focus moving out of view.
#include "support.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>

namespace {

// A shown control whose canvas is far larger than its viewport in both directions.
struct ScrollHost : HostForm {
    // The scroll bars are chosen before show and the canvas is made 30000 twips square after it.
    // The wait for layout means every case starts from a laid-out control with both offsets at 0.
    explicit ScrollHost(int scrollBars = Oculon::ScrollBoth) {
        oculon->setScrollBars(scrollBars);
        show();
        oculon->setCanvasWidth(30000);
        oculon->setCanvasHeight(30000);
        waitForLayout(*oculon);
    }
    // Current scroll positions in twips, horizontal first, then vertical.
    QPoint offsets() const { return {oculon->OculonLeft(), oculon->OculonTop()}; }
};

// Sends a wheel turn over the middle of the canvas; returns whether something took it.
bool turnWheel(Oculon &o, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *canvas = o.CanvasBox();
    const QPointF at(50, 50);
    // The event goes straight to the canvas box rather than the control, with no pixel delta, so
    // only angleDelta drives the scroll.
    QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    // isAccepted tells whether the control used the wheel or left it for the form.
    return wheel.isAccepted();
}

} // namespace

TEST(OculonWheel, ScrollsThroughTheBarsThreeSmallStepsANotch) {
    // The system's lines per notch set how many single steps one 120-unit notch moves, so the
    // expected offsets scale with it.
    const int lines = QApplication::wheelScrollLines();
    const struct {
        const char *name;
        int scrollBars;
        QPoint delta;
        Qt::KeyboardModifiers modifiers;
        QPoint steps; // small steps of the horizontal and the vertical bar
    } cases[] = {
        {"down", Oculon::ScrollBoth, {0, -120}, Qt::NoModifier, {0, lines}},
        {"two notches down", Oculon::ScrollBoth, {0, -240}, Qt::NoModifier, {0, 2 * lines}},
        {"horizontal wheel", Oculon::ScrollBoth, {-120, 0}, Qt::NoModifier, {lines, 0}},
        {"shift turns it sideways", Oculon::ScrollBoth, {0, -120}, Qt::ShiftModifier, {lines, 0}},
        {"only a vertical bar", Oculon::ScrollVertical, {-120, 0}, Qt::NoModifier, {0, 0}},
        {"only a horizontal bar", Oculon::ScrollHorizontal, {0, -120}, Qt::NoModifier, {lines, 0}},
        {"no bars", Oculon::ScrollNone, {0, -120}, Qt::NoModifier, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScrollHost host(c.scrollBars);
        Oculon &o = *host.oculon;
        QSignalSpy hChanges(&o, &Oculon::HScrollChange);
        QSignalSpy vChanges(&o, &Oculon::VScrollChange);
        const bool taken = turnWheel(o, c.delta, c.modifiers);

        // Expected offsets are the step counts times each bar's own single step. A negative delta
        // moves the position forward, away from 0.
        const QPoint expected(c.steps.x() * hScroll(o)->singleStep(),
                              c.steps.y() * vScroll(o)->singleStep());
        EXPECT_EQ(host.offsets(), expected);
        EXPECT_EQ(hScroll(o)->value(), expected.x());
        EXPECT_EQ(vScroll(o)->value(), expected.y());
        // A notch reports one change even when it moves several steps, and a bar that does not
        // move reports none.
        EXPECT_EQ(hChanges.count(), c.steps.x() ? 1 : 0);
        EXPECT_EQ(vChanges.count(), c.steps.y() ? 1 : 0);
        EXPECT_EQ(taken, !c.steps.isNull()) << "a wheel the control cannot use goes on to the form";
        if (!c.steps.isNull()) {
            // Turning the opposite way restores both offsets to 0.
            turnWheel(o, -c.delta, c.modifiers); // and back
            EXPECT_EQ(host.offsets(), QPoint(0, 0));
        }
    }
}

TEST(OculonWheel, StopsAtTheEndsOfTheRange) {
    ScrollHost host;
    Oculon &o = *host.oculon;
    // A notch up at offset 0 stays at 0, and forty notches down are enough to reach the maximum
    // and stop there.
    turnWheel(o, {0, 120});
    EXPECT_EQ(o.OculonTop(), 0);
    for (int i = 0; i < 40; ++i)
        turnWheel(o, {0, -120});
    EXPECT_EQ(o.OculonTop(), vScroll(o)->maximum());
}

TEST(OculonKeys, PageKeysHomeAndEndScrollWhenTheControlHasFocus) {
    const struct {
        const char *name;
        int scrollBars;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool horizontal;
        int expected; // -1: the bar's maximum
    } cases[] = {
        {"page down", Oculon::ScrollBoth, Qt::Key_PageDown, Qt::NoModifier, false, 3315},
        {"end", Oculon::ScrollBoth, Qt::Key_End, Qt::NoModifier, false, -1},
        {"shift page down", Oculon::ScrollBoth, Qt::Key_PageDown, Qt::ShiftModifier, true, 4485},
        {"shift end", Oculon::ScrollBoth, Qt::Key_End, Qt::ShiftModifier, true, -1},
        {"page down, only a horizontal bar", Oculon::ScrollHorizontal, Qt::Key_PageDown,
         Qt::NoModifier, true, 4755},
        {"page down, no bars", Oculon::ScrollNone, Qt::Key_PageDown, Qt::NoModifier, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScrollHost host(c.scrollBars);
        Oculon &o = *host.oculon;
        QScrollBar *bar = c.horizontal ? hScroll(o) : vScroll(o);
        // -1 in the table is replaced by this case's bar maximum.
        const int expected = c.expected < 0 ? bar->maximum() : c.expected;
        int (Oculon::*offset)() const = c.horizontal ? &Oculon::OculonLeft : &Oculon::OculonTop;

        // Keys reach the control from a focused widget on its canvas that leaves them alone.
        auto *button = new QPushButton("on the canvas", o.CanvasBox());
        // The key goes to a button on the canvas and passes up to the control. With only a
        // horizontal bar, plain page down moves sideways by 4755 twips rather than the 4485 seen
        // with both bars.
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ((o.*offset)(), expected);
        // With no bars, neither the offset nor the bar value moves from 0.
        EXPECT_EQ(bar->value(), c.scrollBars == Oculon::ScrollNone ? 0 : expected);

        // End is undone with Home and page down with page up, under the same modifiers, sent
        // straight to the control.
        const Qt::Key back = c.key == Qt::Key_End ? Qt::Key_Home : Qt::Key_PageUp;
        QTest::keyClick(&o, back, c.modifiers);
        EXPECT_EQ((o.*offset)(), 0);
    }
}

TEST(OculonKeys, AKeyTheHostSwallowsDoesNotScroll) {
    ScrollHost host;
    Oculon &o = *host.oculon;
    // The KeyDown handler can rewrite the key code through its reference; setting it to 0 keeps
    // the control from acting on page down.
    QObject::connect(&o, &Oculon::KeyDown, [](int &code, int &) { code = 0; });
    QTest::keyClick(&o, Qt::Key_PageDown);
    EXPECT_EQ(o.OculonTop(), 0);
}

TEST(OculonFocus, KeyboardFocusOutOfViewScrollsTheWidgetIntoView) {
    ScrollHost host;
    Oculon &o = *host.oculon;
    auto *nearCorner = new QPushButton("near", o.CanvasBox());
    nearCorner->setGeometry(10, 10, 100, 30);
    auto *farAway = new QPushButton("far", o.CanvasBox());
    farAway->setGeometry(900, 700, 120, 40);
    nearCorner->show();
    farAway->show();
    QApplication::setActiveWindow(&host.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.form));

    // Whether every corner of a widget lies in the visible part of the canvas.
    auto inView = [&o](const QWidget *w) {
        const Lunetta::TwipRect r = Lunetta::twipsFromPixels(w->geometry());
        return o.IsVisible(r.left, r.top) && o.IsVisible(r.left + r.width, r.top + r.height);
    };
    ASSERT_FALSE(inView(farAway));
    QSignalSpy hChanges(&o, &Oculon::HScrollChange);
    QSignalSpy vChanges(&o, &Oculon::VScrollChange);
    // Tab focus on a widget out of view scrolls until the whole widget shows, moving each bar with
    // one change.
    farAway->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(inView(farAway));
    EXPECT_EQ(o.OculonLeft(), hScroll(o)->value());
    EXPECT_EQ(hChanges.count(), 1);
    EXPECT_EQ(vChanges.count(), 1);

    // Backtab focus on the near widget scrolls it back into view the same way.
    nearCorner->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(inView(nearCorner));

    // A widget already in view leaves the canvas where it is.
    const QPoint before = host.offsets();
    farAway->move(nearCorner->x() + 120, nearCorner->y());
    farAway->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(host.offsets(), before);

    // Focus given by a click leaves the canvas where it is, even for a widget half in view.
    nearCorner->move(farAway->x() + 250, farAway->y());
    ASSERT_FALSE(inView(nearCorner));
    nearCorner->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(host.offsets(), before);
}
