// SPDX-License-Identifier: LGPL-3.0-or-later
// SnapToForm: the control follows its form's client area, and only a form's.
#include "support.h"

#include <QFrame>
#include <QGroupBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <functional>

// Checks that snapping applies at once on a shown form, taking 0,0 at 800x600. While the form is
// minimised, a resize to 700x500 leaves the control alone; on restore the control takes 700x500.
// The expected OculonWidth is computed from the new width 640, so it confirms the control's own
// layout ran after the snap.
TEST(OculonSnapToForm, SnapsAtOnceIgnoresAMinimisedFormAndSnapsAgainOnRestore) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;

    o.setSnapToForm(true);
    EXPECT_EQ(o.geometry(), QRect(0, 0, 800, 600));

    host.form.setWindowState(Qt::WindowMinimized);
    host.form.resize(700, 500);
    // Events are delivered here, so the window state change and the resize have reached the
    // control before it is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(host.form.isMinimized());
    EXPECT_EQ(o.size(), QSize(800, 600)) << "a minimised form leaves the size alone";

    host.form.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_EQ(o.geometry(), QRect(0, 0, 700, 500));

    host.form.resize(640, 480);
    // waitForLayout runs before OculonWidth is read, so the layout that follows the 640x480 snap
    // has taken effect.
    waitForLayout(o);
    EXPECT_EQ(o.size(), QSize(640, 480));
    EXPECT_EQ(o.OculonWidth(), 640 * 15 - 45 - 270) << "the layout follows the snap";
}

// With snap left off, the form's resize to 500x400 must not move or resize the control from 10,10
// at 320x240.
TEST(OculonSnapToForm, OffLeavesTheControlAlone) {
    HostForm host;
    host.oculon->move(10, 10);
    host.show();
    host.form.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.oculon->geometry(), QRect(10, 10, 320, 240));
}

// Snap set before the first show still takes effect when the form is shown.
TEST(OculonSnapToForm, SnapsWhenSetBeforeTheFirstShow) {
    HostForm host;
    host.oculon->setSnapToForm(true);
    host.show();
    EXPECT_EQ(host.oculon->geometry(), QRect(0, 0, 800, 600));
}

// One case of the parameterised test. A name starting with "main" selects the QMainWindow, and the
// name also becomes the test name. `snaps` is the expected outcome. `sizedByLayout` marks a case
// where a layout, not the snap, may resize the control, so its size is not compared.
struct Placement {
    const char *name;
    bool snaps;
    bool sizedByLayout;
    // Builds the window, puts the control in it and returns the widget whose size the
    // control should take when it snaps.
    std::function<QWidget *(QWidget *window, Oculon *oculon)> place;
};

class OculonSnapPlacement : public ::testing::TestWithParam<Placement> {};

// Builds an 800x600 window, places the control through p.place and enables snap, then resizes the
// window to 700x550. A snapping control must sit at 0,0 with the client's size; any other must
// not.
TEST_P(OculonSnapPlacement, SnapsOnlyOnAFormsClientArea) {
    const Placement &p = GetParam();
    QWidget *window = nullptr;
    QMainWindow mainWindow;
    QWidget plainWindow;
    // Only "main_window_central_widget" starts with "main", so it alone gets the QMainWindow.
    const bool usesMainWindow = QString(p.name).startsWith("main");
    window = usesMainWindow ? static_cast<QWidget *>(&mainWindow) : &plainWindow;
    window->resize(800, 600);
    auto *oculon = new Oculon;
    QWidget *client = p.place(window, oculon);
    // The 5,5 offset lets the else branch tell a control left alone apart from one snapped to 0,0
    // at the client size.
    oculon->move(5, 5);
    oculon->setSnapToForm(true);
    window->show();
    waitForLayout(*oculon);
    // The size is taken after layout, so a layout-driven size is not mistaken for a change caused
    // by the resize.
    const QSize before = oculon->size();

    window->resize(700, 550);
    QCoreApplication::processEvents();
    if (p.snaps) {
        EXPECT_EQ(oculon->pos(), QPoint(0, 0));
        EXPECT_EQ(oculon->size(), client->size());
    } else {
        // A non-form parent must not pull the control to 0,0 at its client's size.
        EXPECT_NE(oculon->geometry(), QRect(QPoint(0, 0), client->size()));
        if (!p.sizedByLayout) {
            EXPECT_EQ(oculon->size(), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Containers, OculonSnapPlacement,
    ::testing::Values(Placement{"plain_form", true, false,
                                [](QWidget *w, Oculon *o) {
                                    o->setParent(w);
                                    return w;
                                }},
                      Placement{"inside_frame", false, false,
                                [](QWidget *w, Oculon *o) {
                                    auto *frame = new QFrame(w);
                                    frame->setGeometry(0, 0, 600, 500);
                                    o->setParent(frame);
                                    return frame;
                                }},
                      Placement{"inside_group_box", false, false,
                                [](QWidget *w, Oculon *o) {
                                    auto *group = new QGroupBox("group", w);
                                    group->setGeometry(0, 0, 600, 500);
                                    o->setParent(group);
                                    return static_cast<QWidget *>(group);
                                }},
                      Placement{"on_mdi_area", false, false,
                                [](QWidget *w, Oculon *o) {
                                    auto *area = new QMdiArea(w);
                                    area->setGeometry(0, 0, 600, 500);
                                    // The control sits on the MDI area's viewport, not in a
                                    // subwindow, so it is not on a form and must not snap.
                                    o->setParent(area->viewport());
                                    return static_cast<QWidget *>(area);
                                }},
                      Placement{"on_mdi_child_form", true, false,
                                [](QWidget *w, Oculon *o) {
                                    auto *area = new QMdiArea(w);
                                    area->setGeometry(0, 0, 790, 590);
                                    auto *child = new QWidget;
                                    o->setParent(child);
                                    // The child becomes the subwindow's widget, so it is the form
                                    // whose client area the control should fill.
                                    QMdiSubWindow *sub = area->addSubWindow(child);
                                    sub->resize(500, 400);
                                    return child;
                                }},
                      Placement{"main_window_central_widget", true, false,
                                [](QWidget *w, Oculon *o) {
                                    auto *central = new QWidget;
                                    // The static cast holds because only this case's name starts
                                    // with "main", which selects the QMainWindow.
                                    static_cast<QMainWindow *>(w)->setCentralWidget(central);
                                    o->setParent(central);
                                    return central;
                                }},
                      Placement{"in_a_layout", false, true,
                                [](QWidget *w, Oculon *o) {
                                    auto *layout = new QVBoxLayout(w);
                                    layout->addWidget(o);
                                    return w;
                                }}),
    [](const ::testing::TestParamInfo<Placement> &info) { return std::string(info.param.name); });

// Failure messages and parameter listings then show the case name instead of the struct's raw
// bytes, which include a std::function.
void PrintTo(const Placement &p, std::ostream *os) {
    *os << p.name;
}
