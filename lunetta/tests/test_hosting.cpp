// SPDX-License-Identifier: LGPL-3.0-or-later
// The control in a Qt host: widgets and windows parented on it, focus, the enabled state
// and the steps of the first show.
#include "support.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Collects the warnings written while it lives.
class WarningLog {
  public:
    // The log registers itself in the static pointer before installing the handler, because the
    // handler is a plain function and can find the log only through that pointer. Only one log can
    // collect warnings at a time.
    WarningLog() {
        s_current = this;
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    // The previous handler is restored before the pointer is cleared.
    ~WarningLog() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList messages;

  private:
    // Only warnings are kept. No message is passed on to the previous handler, so while a log
    // lives its messages are not printed.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (s_current && type == QtWarningMsg)
            s_current->messages << text;
    }
    static inline WarningLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Where a widget shows on its form.
QPoint onForm(const QWidget *widget) {
    // The position is taken relative to the top-level window. Comparing it before and after a
    // reparent shows whether the widget moved on screen.
    return widget->mapTo(widget->window(), QPoint(0, 0));
}

} // namespace

// ---- Widgets and windows parented on the control ----------------------------------------------

TEST(OculonHosting, WindowsParentedOnTheControlAfterTheFirstShowStayWindows) {
    struct WindowCase {
        const char *name;
        QWidget *(*make)(QWidget *parent);
    };
    const WindowCase cases[] = {
        {"dialog", [](QWidget *p) -> QWidget * { return new QDialog(p); }},
        {"menu", [](QWidget *p) -> QWidget * { return new QMenu(p); }},
        {"message box", [](QWidget *p) -> QWidget * { return new QMessageBox(p); }},
    };
    // Each window is created with the already shown control as its parent. It must remain a
    // top-level window whose parent is still the control, rather than being moved onto the canvas.
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        HostForm host;
        host.show();
        QWidget *window = c.make(host.oculon);
        // The events are processed before checking, so any move queued for the new child has
        // already run when the check is made.
        QCoreApplication::processEvents(); // a pending adoption would run here
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->parentWidget(), host.oculon);
        delete window;
    }
}

TEST(OculonHosting, AQuestionAskedOnTheControlWaitsForTheAnswer) {
    HostForm host;
    host.show();
    bool seen = false;
    // QMessageBox::question runs its own modal loop. The answer is queued from a zero-time timer,
    // so it runs inside that loop, where it checks the box and clicks No.
    auto answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "the question is not shown";
            return;
        }
        seen = box->isVisible() && box->isWindow();
        box->button(QMessageBox::No)->click();
    };
    // Answered from the box's own loop, after everything posted while it opened.
    QTimer::singleShot(0, [&] { QMetaObject::invokeMethod(qApp, answer, Qt::QueuedConnection); });
    const auto button = QMessageBox::question(host.oculon, "Question", "Go on?",
                                              QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(seen);
    EXPECT_EQ(button, QMessageBox::No);
}

TEST(OculonHosting, WidgetsMoveOntoTheCanvasKeepingTheirPlaceOnTheForm) {
    // Both border styles are checked: a labelled child made before the first show, and one made
    // after it. Each must end up on the canvas at exactly the spot on the form where it was placed
    // on the control.
    for (int border : {1, 0}) {
        SCOPED_TRACE(border);
        HostForm host;
        Oculon &o = *host.oculon;
        o.setBorderStyle(border);
        o.move(30, 20);
        auto *early = new QLabel("early", &o);
        early->move(40, 30);
        const QPoint earlyOnForm = onForm(early);
        host.show();
        EXPECT_EQ(early->parentWidget(), o.CanvasBox());
        EXPECT_EQ(onForm(early), earlyOnForm);

        // A child added after the first show is moved onto the canvas only once queued events run,
        // so the events are processed before the checks.
        auto *late = new QLabel("late", &o);
        late->move(5, 6);
        late->show();
        const QPoint lateOnForm = onForm(late);
        QCoreApplication::processEvents();
        EXPECT_EQ(late->parentWidget(), o.CanvasBox());
        EXPECT_EQ(onForm(late), lateOnForm);
    }
}

// Children added after the show keep their visibility when moved to the canvas. A label that was
// never shown stays hidden, a shown one stays visible, and one that was shown then hidden stays
// hidden.
TEST(OculonHosting, ALateChildKeepsTheVisibilityTheHostLeftItWith) {
    HostForm host;
    host.show();
    Oculon &o = *host.oculon;
    auto *neverShown = new QLabel("never shown", &o);
    auto *shown = new QLabel("shown", &o);
    shown->show();
    auto *hidden = new QLabel("hidden", &o);
    hidden->show();
    hidden->hide();
    QCoreApplication::processEvents();
    for (QLabel *label : {neverShown, shown, hidden})
        EXPECT_EQ(label->parentWidget(), o.CanvasBox()) << label->text().toStdString();
    EXPECT_FALSE(neverShown->isVisible());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
}

// Two earlier line edits could take the form's focus: one on the form and one on the control. The
// focus set before the show must still be on the wanted widget after it has been moved to the
// canvas.
TEST(OculonHosting, FocusGivenBeforeTheFirstShowStaysWithItsWidget) {
    HostForm host;
    Oculon &o = *host.oculon;
    new QLineEdit(&host.form); // an earlier candidate for the form's focus
    auto *first = new QLineEdit(&o);
    auto *wanted = new QLineEdit(&o);
    wanted->move(0, 40);
    wanted->setFocus();
    ASSERT_EQ(host.form.focusWidget(), wanted);
    host.show();
    EXPECT_EQ(wanted->parentWidget(), o.CanvasBox());
    EXPECT_EQ(first->parentWidget(), o.CanvasBox());
    EXPECT_EQ(host.form.focusWidget(), wanted);
}

// A layout set on the control draws exactly one warning, and it names the control by its object
// name. A widget added to that layout after the show is still moved onto the canvas.
TEST(OculonHosting, ALayoutOnTheControlIsReportedOnceAtTheFirstShow) {
    HostForm host;
    Oculon &o = *host.oculon;
    auto *layout = new QVBoxLayout(&o);
    layout->addWidget(new QPushButton("in a layout"));
    WarningLog log;
    host.show();
    auto *late = new QPushButton("late", &o);
    layout->addWidget(late);
    QCoreApplication::processEvents();
    EXPECT_EQ(late->parentWidget(), o.CanvasBox());
    const QStringList aboutLayouts = log.messages.filter("layout");
    ASSERT_EQ(aboutLayouts.size(), 1) << log.messages.join('\n').toStdString();
    EXPECT_TRUE(aboutLayouts.first().contains("Oculon1"));
}

// ---- The enabled state ----------------------------------------------------------------------

TEST(OculonEnabled, QtsEnabledStateAndThePropertyAreOneValue) {
    // Both Qt's setEnabled and the Enabled property are tried, each before and after the first
    // show. Every way must disable both views and raise propertyChanged for Enabled once. It must
    // also save false, and then be undone through the other path.
    enum class Way { QtBeforeShow, QtAfterShow, PropertyBeforeShow, PropertyAfterShow };
    const struct {
        const char *name;
        Way way;
    } cases[] = {
        {"setEnabled before the show", Way::QtBeforeShow},
        {"setEnabled after the show", Way::QtAfterShow},
        {"Enabled before the show", Way::PropertyBeforeShow},
        {"Enabled after the show", Way::PropertyAfterShow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostForm host;
        Oculon &o = *host.oculon;
        ChangeLog log(&o);
        const bool afterShow = c.way == Way::QtAfterShow || c.way == Way::PropertyAfterShow;
        const bool throughQt = c.way == Way::QtBeforeShow || c.way == Way::QtAfterShow;
        if (afterShow)
            host.show();
        if (throughQt)
            o.setEnabled(false);
        else
            o.setEnabledProperty(false);
        if (!afterShow)
            host.show();

        EXPECT_FALSE(o.isEnabled());
        EXPECT_FALSE(o.Enabled());
        EXPECT_EQ(log.names.count("Enabled"), 1);
        RecordingBag bag;
        o.WriteProperties(bag);
        EXPECT_EQ(bag.values["Enabled"], false);

        // And back again, the other way.
        if (throughQt)
            o.setEnabledProperty(true);
        else
            o.setEnabled(true);
        EXPECT_TRUE(o.isEnabled());
        EXPECT_TRUE(o.Enabled());
    }
}

// Disabling the form turns off Qt's effective enabled state for the control, but the control's own
// Enabled property stays true.
TEST(OculonEnabled, ADisabledFormLeavesTheControlsOwnValueAlone) {
    HostForm host;
    host.show();
    host.form.setEnabled(false);
    EXPECT_FALSE(host.oculon->isEnabled());
    EXPECT_TRUE(host.oculon->Enabled());
}

// ---- The first show -------------------------------------------------------------------------

TEST(OculonFirstShow, AnOversizeCanvasDoesNotStopTheOtherSteps) {
    // The canvas is more than 32767 twips wider than the viewport, so one step of the first show
    // runs into Overflow. The vertical offset, SnapToForm and the disabled state must still be
    // applied, and the Overflow must still be logged as a warning.
    HostForm host;
    Oculon &o = *host.oculon;
    o.setCanvasWidth(60000); // wider than the viewport by more than 32767 twips
    o.setCanvasHeight(10000);
    o.setCanvasTop(-300);
    o.setEnabledProperty(false);
    o.setSnapToForm(true);
    WarningLog log;
    host.show();

    EXPECT_EQ(vScroll(o)->value(), 300) << "the bar agrees with the canvas";
    EXPECT_EQ(o.OculonTop(), 300);
    EXPECT_EQ(o.size(), host.form.size()) << "snapped to the form";
    EXPECT_FALSE(o.isEnabled());
    EXPECT_FALSE(log.messages.filter("Overflow").isEmpty()) << "the failure is still logged";
}

// A queued call is posted before the show. If it runs while show is still in progress,
// ranDuringShow records true, so the check proves the first show did not process pending events.
TEST(OculonFirstShow, RunsNoPendingEventsWhileQtIsShowingTheForm) {
    // Events run in the middle of Qt's show may delete widgets it is about to show (a main
    // window's layout does), so the first show must not yield to the window system.
    for (bool mainWindow : {false, true}) {
        SCOPED_TRACE(mainWindow ? "main window" : "plain form");
        QMainWindow main;
        QWidget plain;
        // In the main-window case the control sits on the central widget, so SnapToForm must match
        // the central widget's size rather than the window's.
        QWidget *window = mainWindow ? static_cast<QWidget *>(&main) : &plain;
        QWidget *client = window;
        if (mainWindow) {
            client = new QWidget;
            main.setCentralWidget(client);
        }
        auto *oculon = new Oculon(client);
        oculon->setCanvasWidth(9000);
        oculon->setCanvasLeft(-300);
        oculon->setSnapToForm(true);
        bool showing = true;
        bool ranDuringShow = false;
        QMetaObject::invokeMethod(
            window, [&] { ranDuringShow = showing; }, Qt::QueuedConnection);
        window->show();
        showing = false;
        EXPECT_FALSE(ranDuringShow);
        // The canvas already exists straight after show returns, before the layout timer has
        // fired.
        EXPECT_NE(oculon->CanvasBox(), nullptr);
        waitForLayout(*oculon);
        // A canvas left of -300 twips is reported as a horizontal offset of 300 once the layout
        // has run.
        EXPECT_EQ(oculon->OculonLeft(), 300);
        EXPECT_EQ(oculon->size(), client->size());
    }
}
