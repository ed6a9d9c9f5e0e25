// SPDX-License-Identifier: LGPL-3.0-or-later
// The viewport, the bars and the corner box as the layout places them.
#include "support.h"

using Lunetta::TwipRect;

TEST(OculonLayout, NewControlGetsCanvasOfItsSizeAndViewportInsideBarsAndBorder) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;

    EXPECT_EQ(Lunetta::twipsFromPixels(o.width()), Oculon::NewWidth);
    EXPECT_EQ(Lunetta::twipsFromPixels(o.height()), Oculon::NewHeight);
    EXPECT_EQ(o.CanvasWidth(), 4800);
    EXPECT_EQ(o.CanvasHeight(), 3600);
    EXPECT_EQ(o.OculonWidth(), 4485);
    EXPECT_EQ(o.OculonHeight(), 3315);
    EXPECT_EQ(o.CanvasBox()->twipGeometry(), (TwipRect{0, 0, 4800, 3600}));

    EXPECT_EQ(hScroll(o)->minimum(), 0);
    EXPECT_EQ(hScroll(o)->maximum(), 315);
    EXPECT_EQ(vScroll(o)->minimum(), 0);
    EXPECT_EQ(vScroll(o)->maximum(), 285);
    // Large step is the visible length, small step a tenth of it (truncated).
    EXPECT_EQ(hScroll(o)->pageStep(), 4485);
    EXPECT_EQ(hScroll(o)->singleStep(), 448);
    EXPECT_EQ(vScroll(o)->pageStep(), 3315);
    EXPECT_EQ(vScroll(o)->singleStep(), 331);

    // The ranges follow the canvas once it changes.
    o.setCanvasWidth(9000);
    EXPECT_EQ(hScroll(o)->maximum(), 9000 - 4485);
}

struct LayoutCase {
    int scrollBars;
    int borderStyle;
    QSize pixels;
    int w; // expected inner width and height in twips
    int h;
};

void PrintTo(const LayoutCase &c, std::ostream *os) {
    *os << "ScrollBars " << c.scrollBars << ", BorderStyle " << c.borderStyle << ", "
        << c.pixels.width() << "x" << c.pixels.height() << " px";
}

class OculonLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OculonLayoutTable, PlacesViewportBarsAndCorner) {
    const LayoutCase c = GetParam();
    HostForm host;
    host.oculon->setScrollBars(c.scrollBars);
    host.oculon->setBorderStyle(c.borderStyle);
    host.oculon->resize(c.pixels);
    host.show();
    Oculon &o = *host.oculon;

    EXPECT_EQ(o.ViewportBox()->twipGeometry(), (TwipRect{0, 0, c.w, c.h}));
    EXPECT_EQ(o.OculonWidth(), c.w);
    EXPECT_EQ(o.OculonHeight(), c.h);
    if (c.scrollBars == 1) {
        EXPECT_EQ(partTwips(o, hScroll(o)), (TwipRect{-15, c.h, c.w + 15, 240}));
    }
    if (c.scrollBars == 2) {
        EXPECT_EQ(partTwips(o, vScroll(o)), (TwipRect{c.w, -15, 270, c.h + 15}));
    }
    if (c.scrollBars == 3) {
        EXPECT_EQ(partTwips(o, vScroll(o)), (TwipRect{c.w, -15, 270, c.h + 30}));
        EXPECT_EQ(partTwips(o, hScroll(o)), (TwipRect{-15, c.h, c.w + 30, 240}));
        const TwipRect cornerBox = partTwips(o, corner(o));
        EXPECT_EQ(cornerBox.left, c.w);
        EXPECT_EQ(cornerBox.top, c.h);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByScrollBarsBorderAndSize, OculonLayoutTable,
    ::testing::Values(
        // 4800 x 3600 twips with a border: 45 twips allowance, 270 / 240 for the bars.
        LayoutCase{3, 1, {320, 240}, 4485, 3315},
        // Without a border the inner area is 60 twips larger each way.
        LayoutCase{3, 0, {320, 240}, 4545, 3375}, LayoutCase{1, 1, {320, 240}, 4755, 3315},
        LayoutCase{2, 1, {320, 240}, 4485, 3555}, LayoutCase{0, 1, {320, 240}, 4755, 3555},
        LayoutCase{0, 0, {320, 240}, 4815, 3615},
        // A 30 x 30 twip control: the inner sizes never fall below 15.
        LayoutCase{3, 1, {2, 2}, 15, 15}, LayoutCase{3, 0, {2, 2}, 15, 15},
        LayoutCase{0, 1, {2, 2}, 15, 15}));

TEST(OculonLayout, ResizesAndModeChangesFoldIntoOneLayoutOnTheNextTick) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    auto *timer = o.findChild<QTimer *>("tmrResize");

    o.resize(400, 300);
    o.resize(500, 350);
    o.setScrollBars(Oculon::ScrollVertical);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(o.OculonWidth(), 4485) << "nothing moves before the tick";

    waitForLayout(o);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(o.OculonWidth(), 500 * 15 - 45 - 270);
    EXPECT_EQ(o.OculonHeight(), 350 * 15 - 45);
}

TEST(OculonLayout, OverflowInALayoutTickIsSwallowedAndLeavesThePartsWhereTheyWere) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    const TwipRect before = o.ViewportBox()->twipGeometry();

    // 2300 pixels = 34500 twips: the inner width no longer fits 16 bits.
    o.resize(2300, 240);
    EXPECT_NO_THROW(waitForLayout(o));
    EXPECT_EQ(o.ViewportBox()->twipGeometry(), before);

    o.resize(400, 240); // a fitting size lays out again
    waitForLayout(o);
    EXPECT_EQ(o.OculonWidth(), 400 * 15 - 45 - 270);
}

TEST(OculonLayout, BorderStyleChangeRelaysTheInnerArea) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    o.setBorderStyle(Oculon::BorderNone);
    waitForLayout(o);
    EXPECT_EQ(o.OculonWidth(), 4485 + 60);
    EXPECT_EQ(o.OculonHeight(), 3315 + 60);
    EXPECT_EQ(o.frameWidth(), 0);
    o.setBorderStyle(Oculon::BorderFixedSingle);
    waitForLayout(o);
    EXPECT_EQ(o.OculonWidth(), 4485);
}
