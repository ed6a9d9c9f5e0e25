// SPDX-License-Identifier: LGPL-3.0-or-later
// Setters, read-only properties, IsVisible and the run-time boxes.
#include "support.h"

#include <QLabel>
#include <QMetaProperty>
#include <QSignalSpy>

using Lunetta::TwipRect;

TEST(OculonCanvasOffset, LeftBeyondTheRangeIsClampedAndReadsBackClamped) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    // 4485 is the viewport's width in twips, so a canvas 300 twips wider gives a horizontal scroll
    // range of 0 to 300.
    o.setCanvasWidth(4485 + 300); // horizontal range 0-300
    ASSERT_EQ(hScroll(o)->maximum(), 300);
    ChangeLog log(&o);
    QSignalSpy changes(&o, &Oculon::HScrollChange);

    // -500 lies beyond the range, so it is clamped to -300 before being stored, and CanvasLeft
    // reads back the clamped value rather than the one passed.
    o.setCanvasLeft(-500);

    EXPECT_EQ(o.CanvasLeft(), -300);
    // OculonLeft is the scroll position, the negated canvas offset, and it matches the bar value.
    EXPECT_EQ(o.OculonLeft(), 300);
    EXPECT_EQ(hScroll(o)->value(), 300);
    EXPECT_EQ(o.CanvasBox()->twipGeometry().left, -300);
    // Twips convert to pixels at 15 per pixel here, so -300 twips puts the canvas box at x = -20.
    EXPECT_EQ(o.CanvasBox()->x(), -20); // 300 twips = 20 pixels
    // The clamped move still reports exactly one horizontal scroll change and one property change.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(log.names, QStringList{"CanvasLeft"});
}

TEST(OculonCanvasOffset, PositiveOffsetsAreIgnoredBeforeAndAfterShow) {
    HostForm host;
    Oculon &o = *host.oculon;
    o.setCanvasTop(-100);
    ChangeLog log(&o);
    // Before show, a positive offset is dropped without raising and without a change notice; the
    // earlier -100 top survives the ignored 1.
    o.setCanvasLeft(100);
    o.setCanvasTop(1);
    EXPECT_EQ(o.CanvasLeft(), 0);
    EXPECT_EQ(o.CanvasTop(), -100);

    host.show();
    o.setCanvasWidth(10000);
    o.setCanvasLeft(-700);
    log.names.clear();
    // After show the same holds: the canvas stays at -700 and nothing is logged.
    o.setCanvasLeft(100);
    EXPECT_EQ(o.CanvasLeft(), -700);
    EXPECT_EQ(o.OculonLeft(), 700);
    EXPECT_TRUE(log.names.isEmpty());
}

TEST(OculonCanvasOffset, TopIsClampedToTheVerticalRange) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    o.setCanvasHeight(3315 + 200);
    QSignalSpy changes(&o, &Oculon::VScrollChange);
    // With a vertical range of 0 to 200, the far value clamps to -200 instead of wrapping as a
    // 16-bit value would.
    o.setCanvasTop(-40000); // beyond 16 bits as well
    EXPECT_EQ(o.CanvasTop(), -200);
    EXPECT_EQ(o.OculonTop(), 200);
    EXPECT_EQ(changes.count(), 1);
}

TEST(OculonCanvasSize, ValuesBelowOneOrUnchangedAreIgnored) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "after show" : "before show");
        HostForm host;
        Oculon &o = *host.oculon;
        o.setCanvasWidth(6000);
        o.setCanvasHeight(5000);
        if (shown)
            host.show();
        ChangeLog log(&o);
        // Zero and negative sizes are skipped, and resetting 6000 matches the current width.
        // Neither kind reports a change, whether or not the control has been shown.
        for (int value : {0, -1, -5000}) {
            o.setCanvasWidth(value);
            o.setCanvasHeight(value);
        }
        o.setCanvasWidth(6000);
        EXPECT_EQ(o.CanvasWidth(), 6000);
        EXPECT_EQ(o.CanvasHeight(), 5000);
        EXPECT_TRUE(log.names.isEmpty());
        if (shown) {
            EXPECT_EQ(o.CanvasBox()->twipGeometry().width, 6000);
        }
    }
}

TEST(OculonCanvasSize, CanvasTooLargeForTheScrollRangeRaisesOverflowAndChangesNothing) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    o.setCanvasWidth(20000);
    ChangeLog log(&o);

    // The scroll range tops out at 32767, so a canvas 32768 twips wider than the 4485 viewport
    // raises 6. The width, the canvas box and the bar range all stay as they were.
    EXPECT_EQ(errorNumberOf([&] { o.setCanvasWidth(4485 + 32768); }), 6);
    EXPECT_EQ(o.CanvasWidth(), 20000);
    EXPECT_EQ(o.CanvasBox()->twipGeometry().width, 20000);
    EXPECT_EQ(hScroll(o)->maximum(), 20000 - 4485);
    EXPECT_TRUE(log.names.isEmpty());

    // The largest canvas the range can reach is accepted.
    EXPECT_EQ(errorNumberOf([&] { o.setCanvasWidth(4485 + 32767); }), 0);
    // One twip less is accepted and uses the whole range.
    EXPECT_EQ(hScroll(o)->maximum(), 32767);
}

TEST(OculonScrolling, UserScrollMovesTheCanvasButNotTheCanvasOffsetProperties) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    o.setCanvasWidth(10000);
    o.setCanvasHeight(10000);
    o.setCanvasLeft(-1000);
    ChangeLog log(&o);

    // A bar action moves the canvas only: a single step adds 448 twips and a page step 3315, the
    // viewport height. CanvasLeft and CanvasTop keep their set values and nothing is logged.
    hScroll(o)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    vScroll(o)->triggerAction(QAbstractSlider::SliderPageStepAdd);

    EXPECT_EQ(o.OculonLeft(), 1000 + 448);
    EXPECT_EQ(o.OculonTop(), 3315);
    EXPECT_EQ(o.CanvasLeft(), -1000);
    EXPECT_EQ(o.CanvasTop(), 0);
    EXPECT_TRUE(log.names.isEmpty());
}

TEST(OculonScrolling, ShrinkingTheCanvasPullsTheScrollPositionBack) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    o.setCanvasWidth(10000);
    o.setCanvasHeight(10000);
    o.setCanvasLeft(-5000);
    o.setCanvasTop(-6000);
    QSignalSpy hChanges(&o, &Oculon::HScrollChange);
    QSignalSpy vChanges(&o, &Oculon::VScrollChange);

    // 6000 - 4485 = 1515, so the earlier position 5000 is pulled back to the new maximum. 3000 is
    // below the 3315 viewport height, so the vertical range collapses to 0.
    o.setCanvasWidth(6000);  // range now 0-1515
    o.setCanvasHeight(3000); // smaller than the viewport: range 0-0

    EXPECT_EQ(hScroll(o)->maximum(), 1515);
    EXPECT_EQ(hScroll(o)->value(), 1515);
    EXPECT_EQ(o.OculonLeft(), 1515);
    EXPECT_EQ(o.CanvasBox()->twipGeometry().left, -1515);
    EXPECT_EQ(vScroll(o)->maximum(), 0);
    EXPECT_EQ(o.OculonTop(), 0);
    EXPECT_EQ(hChanges.count(), 1);
    EXPECT_EQ(vChanges.count(), 1);
    // CanvasLeft keeps -5000 even though the canvas now sits at -1515.
    EXPECT_EQ(o.CanvasLeft(), -5000) << "the last value set is kept";
}

TEST(OculonReadOnly, NeedTheBoxesOfTheFirstShow) {
    HostForm host;
    Oculon &o = *host.oculon;
    // The viewport and canvas boxes exist only after the first show; until then each of these
    // readers raises 91.
    EXPECT_EQ(errorNumberOf([&] { o.OculonWidth(); }), 91);
    EXPECT_EQ(errorNumberOf([&] { o.OculonHeight(); }), 91);
    EXPECT_EQ(errorNumberOf([&] { o.OculonLeft(); }), 91);
    EXPECT_EQ(errorNumberOf([&] { o.OculonTop(); }), 91);
    EXPECT_EQ(errorNumberOf([&] { o.IsVisible(0, 0); }), 91);
    try {
        o.OculonLeft();
    } catch (const Lunetta::Error &error) {
        EXPECT_EQ(error.description(), "Object variable or With block variable not set");
    }
    // Generic property readers (Designer, property browsers) get no value instead.
    for (const char *name : {"OculonWidth", "OculonHeight", "OculonLeft", "OculonTop"})
        EXPECT_FALSE(o.property(name).isValid()) << name;

    host.show();
    o.setCanvasWidth(9000);
    o.setCanvasLeft(-600);
    // Once shown, the generic and direct readers agree.
    EXPECT_EQ(o.property("OculonLeft").toInt(), o.OculonLeft());
    EXPECT_EQ(o.property("OculonWidth").toInt(), o.OculonWidth());
}

struct VisibilityCase {
    float x;
    float y;
    bool visible;
};

TEST(OculonIsVisible, BoundsAreInclusiveAndOneTwipBeyondIsOutside) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    o.setCanvasWidth(10000);
    o.setCanvasHeight(10000);
    o.setCanvasLeft(-1000);
    o.setCanvasTop(-500);
    // Visible area: X 1000..5485 (viewport 4485 wide), Y 500..3815 (3315 high).
    const VisibilityCase cases[] = {
        {5485, 600, true},  {5486, 600, false},  {1000, 500, true},  {999.5f, 600, false},
        {3000, 3815, true}, {3000, 3816, false}, {3000, 499, false}, {6000, 99999, false},
    };
    // Both ends of each visible range count as inside. 5486, 3816, 499 and 999.5 each fall one
    // twip or less outside and are reported hidden.
    for (const VisibilityCase &c : cases)
        EXPECT_EQ(o.IsVisible(c.x, c.y), c.visible) << "X " << c.x << " Y " << c.y;
}

TEST(OculonScrollBarsProperty, VisibilityFollowsTheTableAndOtherValuesChangeNothing) {
    struct Row {
        int value;
        bool vertical, horizontal, cornerBox;
    };
    // Value 1 shows only the horizontal bar, 2 only the vertical bar, and 3 both bars together
    // with the corner box.
    const Row rows[] = {{0, false, false, false},
                        {1, false, true, false},
                        {2, true, false, false},
                        {3, true, true, true}};
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    for (const Row &row : rows) {
        o.setScrollBars(row.value);
        EXPECT_EQ(!vScroll(o)->isHidden(), row.vertical) << row.value;
        EXPECT_EQ(!hScroll(o)->isHidden(), row.horizontal) << row.value;
        EXPECT_EQ(!corner(o)->isHidden(), row.cornerBox) << row.value;

        ChangeLog log(&o);
        // 7 is outside the table: it is stored and reported as a change, but the bars stay as the
        // previous value set them.
        o.setScrollBars(7);
        EXPECT_EQ(o.ScrollBars(), 7);
        EXPECT_EQ(!vScroll(o)->isHidden(), row.vertical) << "7 after " << row.value;
        EXPECT_EQ(!hScroll(o)->isHidden(), row.horizontal) << "7 after " << row.value;
        EXPECT_EQ(!corner(o)->isHidden(), row.cornerBox) << "7 after " << row.value;
        EXPECT_EQ(log.names, QStringList{"ScrollBars"});
    }
}

TEST(OculonNotifications, SettersNotifyOnlyWhenTheirRulesSay) {
    HostForm host;
    Oculon &o = *host.oculon;
    ChangeLog log(&o);
    // Each of these calls passes the value already held, so only BackColor, which notifies on
    // every set, is logged.
    o.setAutoRedraw(false);        // unchanged: silent
    o.setBackColor(o.BackColor()); // always notifies
    o.setBorderStyle(1);           // unchanged: silent
    o.setEnabledProperty(true);
    o.setMousePointer(0);
    o.setScrollBars(3);
    o.setSnapToForm(false);
    EXPECT_EQ(log.names, QStringList{"BackColor"});

    // Each call now changes its value, so each is logged in call order.
    o.setAutoRedraw(true);
    o.setBorderStyle(0);
    o.setEnabledProperty(false);
    o.setMousePointer(Oculon::PointerIBeam);
    o.setSnapToForm(true);
    EXPECT_EQ(log.names, (QStringList{"BackColor", "AutoRedraw", "BorderStyle", "Enabled",
                                      "MousePointer", "SnapToForm"}));
}

TEST(OculonProperties, InvalidValuesRaiseNumberedErrorsAndKeepTheOldValue) {
    HostForm host;
    Oculon &o = *host.oculon;
    // 2 is not a BorderStyle, so 380 is raised, while a pointer of 70000 raises 6 instead. Both
    // leave the old value.
    EXPECT_EQ(errorNumberOf([&] { o.setBorderStyle(2); }), 380);
    EXPECT_EQ(o.BorderStyle(), Oculon::BorderFixedSingle);
    EXPECT_EQ(errorNumberOf([&] { o.setMousePointer(70000); }), 6);
    EXPECT_EQ(o.MousePointer(), Oculon::PointerDefault);
}

TEST(OculonProperties, PointerBackColorAndEnabledReachTheSurface) {
    HostForm host;
    Oculon &o = *host.oculon;
    o.setMousePointer(Oculon::PointerIBeam);
    EXPECT_EQ(o.cursor().shape(), Qt::IBeamCursor);
    o.setMousePointer(Oculon::PointerDefault);
    // Setting the default pointer unsets the widget's cursor instead of setting a shape, so
    // WA_SetCursor is cleared and the parent's cursor applies.
    EXPECT_FALSE(o.testAttribute(Qt::WA_SetCursor));

    // In BBGGRR order, 0x00808000 has blue 0x80, green 0x80 and red 0, which is the QColor
    // expected below.
    const quint32 teal = 0x00808000; // 0x00BBGGRR
    o.setBackColor(teal);
    host.show();
    const QColor expected(0x00, 0x80, 0x80);
    // The colour reaches the control and both boxes created at show.
    for (QWidget *w : {static_cast<QWidget *>(&o), static_cast<QWidget *>(o.ViewportBox()),
                       static_cast<QWidget *>(o.CanvasBox())})
        EXPECT_EQ(w->palette().color(w->backgroundRole()), expected)
            << w->objectName().toStdString();

    o.setEnabledProperty(false);
    EXPECT_FALSE(o.isEnabled());

    Oculon designed;
    // At design time, setting the Enabled property to false does not disable the widget.
    designed.setDesignTime(true);
    designed.setEnabledProperty(false);
    EXPECT_TRUE(designed.isEnabled()) << "the designer keeps the control usable";
}

TEST(OculonProperties, BackColorReadsAndWritesAsAQColorThatFormsDoNotStore) {
    Oculon o;
    const QMetaProperty picker =
        o.metaObject()->property(o.metaObject()->indexOfProperty("BackQColor"));
    ASSERT_TRUE(picker.isValid());
    // Being designable but not stored, BackQColor appears in property editors while forms save
    // only the 32-bit BackColor.
    EXPECT_FALSE(picker.isStored()) << "forms keep the 32-bit BackColor";
    EXPECT_TRUE(picker.isDesignable());

    // The button face follows the palette.
    EXPECT_EQ(o.property("BackQColor").value<QColor>(), o.palette().color(QPalette::Button));

    ChangeLog log(&o);
    // Writing the QColor converts it to 0x00BBGGRR: red 0x12, green 0x34 and blue 0x56 give
    // 0x00563412, logged as a BackColor change.
    EXPECT_TRUE(o.setProperty("BackQColor", QColor(0x12, 0x34, 0x56)));
    EXPECT_EQ(o.BackColor(), 0x00563412u); // 0x00BBGGRR
    EXPECT_EQ(o.BackQColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(log.names, QStringList{"BackColor"});
}

TEST(OculonBoxes, ArrayElementsGetDistinctBoxesNamedWithTheirIndex) {
    QWidget form;
    form.resize(900, 600);
    Oculon *first = new Oculon(&form);
    Oculon *second = new Oculon(&form);
    Oculon *single = new Oculon(&form);
    first->setObjectName("oclView");
    second->setObjectName("oclView");
    single->setObjectName("oclSingle");
    // The two controls sharing a name take distinct indexes; the third control has no index set.
    first->setIndex(0);
    second->setIndex(1);
    second->move(330, 0);
    single->move(0, 250);
    form.show();
    waitForLayout(*first);

    // Box names join the control name, the box kind and the index. A control without an index ends
    // its names with a bare underscore.
    EXPECT_EQ(first->ViewportBox()->objectName(), "oclView_Pbx_Oculon_0");
    EXPECT_EQ(first->CanvasBox()->objectName(), "oclView_Pbx_Canvas_0");
    EXPECT_EQ(second->ViewportBox()->objectName(), "oclView_Pbx_Oculon_1");
    EXPECT_EQ(second->CanvasBox()->objectName(), "oclView_Pbx_Canvas_1");
    EXPECT_EQ(single->ViewportBox()->objectName(), "oclSingle_Pbx_Oculon_");
    EXPECT_NE(first->CanvasBox(), second->CanvasBox());
    // Each of the three controls owns two boxes, a viewport holding a canvas, giving six in all.
    EXPECT_EQ(form.findChildren<PictureBox *>().size(), 6);
    EXPECT_EQ(first->CanvasBox()->parentWidget(), first->ViewportBox());
    EXPECT_EQ(first->ViewportBox()->parentWidget(), first);
}

TEST(OculonBoxes, WidgetsPlacedInsideMoveOntoTheCanvasKeepingPlaceAndVisibility) {
    HostForm host;
    Oculon &o = *host.oculon;
    auto *shown = new QLabel("shown", &o);
    shown->move(40, 30);
    auto *hidden = new QLabel("hidden", &o);
    hidden->hide();
    host.show();

    // At the first show, child widgets placed on the control move onto the canvas and keep their
    // place on screen, so their canvas coordinates drop by the frame width.
    EXPECT_EQ(shown->parentWidget(), o.CanvasBox());
    const QPoint border(o.frameWidth(), o.frameWidth()); // the canvas starts inside it
    EXPECT_EQ(shown->pos(), QPoint(40, 30) - border);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(hidden->parentWidget(), o.CanvasBox());
    EXPECT_FALSE(hidden->isVisible());
    // The scroll bars belong to the control itself and are not moved onto the canvas.
    EXPECT_EQ(hScroll(o)->parentWidget(), &o) << "the control's own parts stay";

    // A widget put inside after the first show joins the canvas as well.
    auto *late = new QLabel("late", &o);
    late->move(5, 6);
    late->show();
    // The move onto the canvas is checked only after pending events have been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(late->parentWidget(), o.CanvasBox());
    EXPECT_EQ(late->pos(), QPoint(5, 6) - border);
    EXPECT_TRUE(late->isVisible());
}

TEST(OculonBoxes, AutoRedrawKeepsAPersistentBitmapOnTheCanvas) {
    HostForm host;
    Oculon &o = *host.oculon;
    o.setAutoRedraw(true);
    host.show();
    EXPECT_TRUE(o.CanvasBox()->AutoRedraw());
    // With AutoRedraw on, the canvas keeps an image the size of the canvas, and turning AutoRedraw
    // off drops it.
    EXPECT_EQ(o.CanvasBox()->persistentImage().size(), o.CanvasBox()->size());
    o.setAutoRedraw(false);
    EXPECT_TRUE(o.CanvasBox()->persistentImage().isNull());
}

// Generic property writes (as Qt Designer's property editor makes them) never let an
// error escape through Qt's own code: the property keeps its value.
TEST(OculonGenericWrites, InvalidValuesAreRefusedWithoutThrowing) {
    QWidget form;
    form.resize(400, 300);
    auto *oculon = new Oculon(&form);
    oculon->setObjectName("Oculon1");
    form.show();
    QCoreApplication::processEvents();
    const int width = oculon->CanvasWidth();
    // The generic write of an overflowing width is swallowed and the width stays, while the direct
    // setter given the same value throws Lunetta::Error.
    EXPECT_NO_THROW(oculon->setProperty("CanvasWidth", 10'000'000));
    EXPECT_EQ(oculon->CanvasWidth(), width);
    EXPECT_THROW(oculon->setCanvasWidth(10'000'000), Lunetta::Error);
    // Likewise 2, which is not a BorderStyle, is refused silently and the default 1 remains.
    EXPECT_NO_THROW(oculon->setProperty("BorderStyle", 2));
    EXPECT_EQ(oculon->BorderStyle(), 1);
}
