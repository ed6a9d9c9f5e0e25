// SPDX-License-Identifier: LGPL-3.0-or-later
// Oculon: the first show, the run-time boxes, the layout of the parts and the scroll bars.
#include "lunetta/error.h"
#include "lunetta/oculon.h"
#include "lunetta/picturebox.h"

#include <QChildEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <limits>

using Lunetta::toInt16;
using Lunetta::TwipRect;

namespace {

bool usesVerticalBar(int scrollBars) {
    return scrollBars == 2 || scrollBars == 3;
}
bool usesHorizontalBar(int scrollBars) {
    return scrollBars == 1 || scrollBars == 3;
}

int clampToInt(qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

} // namespace

// ---- First show and the boxes ---------------------------------------------------------------

void Oculon::showFirstTime() {
    resolveAutomaticCanvasSize();
    if (m_designTime)
        return;
    // A show has no caller to hand a failure to: every step runs whatever an earlier one
    // raised (an oversize canvas in the offsets must not leave the rest undone), and each
    // failure is logged.
    m_inFirstShow = true;
    const auto step = [this](auto &&run) {
        try {
            run();
        } catch (const Lunetta::Error &error) {
            qWarning("Oculon \"%s\": error %d: %s", qPrintable(objectName()), error.number(),
                     qPrintable(error.description()));
        }
    };
    step([this] { createBoxes(); });
    step([this] { setCanvasLeft(m_canvasLeft); });
    step([this] { setCanvasTop(m_canvasTop); });
    step([this] {
        if (m_frmParent)
            handleParentFormResize();
    });
    step([this] { QWidget::setEnabled(m_enabled); });
    m_inFirstShow = false;
}

void Oculon::resolveAutomaticCanvasSize() {
    // -1 stands for "the control's size when first shown".
    if (m_canvasHeight == -1)
        m_canvasHeight = clampToInt(heightTwips());
    if (m_canvasWidth == -1)
        m_canvasWidth = clampToInt(widthTwips());
}

QString Oculon::boxName(const char *infix) const {
    QString name = objectName() + QLatin1String(infix);
    if (m_index >= 0)
        name += QString::number(m_index);
    return name;
}

bool Oculon::isOwnPart(const QObject *object) const {
    return object == HScroll || object == VScroll || object == picCorner ||
           object == m_viewportBox || object == tmrResize;
}

void Oculon::createBoxes() {
    QList<QWidget *> placed;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !isOwnPart(widget) && !widget->isWindow())
            placed.append(widget);
    }

    m_viewportBox = new PictureBox(this);
    m_viewportBox->setObjectName(boxName("_Pbx_Oculon_"));
    m_canvasBox = new PictureBox(m_viewportBox);
    m_canvasBox->setObjectName(boxName("_Pbx_Canvas_"));

    // Moves anywhere on the viewport or the canvas reach the host, buttons held or not.
    m_viewportBox->setMouseTracking(true);
    m_canvasBox->setMouseTracking(true);

    for (QWidget *widget : placed)
        adoptChild(widget);

    m_viewportBox->lower(); // below the bars and the corner
    m_viewportBox->setTwipGeometry({0, 0, clampToInt(widthTwips()), clampToInt(heightTwips())},
                                   clientOrigin());
    applyBackColor(m_viewportBox);
    m_canvasBox->setTwipGeometry({m_canvasLeft, m_canvasTop, m_canvasWidth, m_canvasHeight});
    applyBackColor(m_canvasBox);
    m_canvasBox->setAutoRedraw(m_autoRedraw);

    m_viewportBox->show();
    m_canvasBox->show();
    yieldToWindowSystem();
    attachParentForm();
}

void Oculon::adoptChild(QPointer<QWidget> child) {
    // Only plain child widgets belong on the canvas. A window parented on the control (a
    // dialog, a menu, a message box) stays a window: moving it would close it.
    if (!child || !m_canvasBox || child->parent() != this || isOwnPart(child) || child->isWindow())
        return;
    warnAboutLayout();
    // The host decides what shows: a child that was shown (or shown along with the control)
    // shows on the canvas, one that was hidden or never shown stays hidden.
    const bool shown = !child->isHidden();
    // Keyboard focus given to the child (or inside it) stays where the host put it, shown
    // or not; changing parents would otherwise drop it.
    QPointer<QWidget> focused = child->window()->focusWidget();
    const bool keepFocus = focused && (focused == child || child->isAncestorOf(focused));
    // Positions inside the control count from its outer corner, on the canvas from the
    // inner one: take the border off so the child stays in place on the form.
    const QPoint position = child->pos() - clientOrigin();
    child->setParent(m_canvasBox);
    child->move(position);
    if (shown)
        child->show();
    if (keepFocus && focused)
        focused->setFocus(Qt::OtherFocusReason);
}

void Oculon::warnAboutLayout() {
    if (!layout() || m_layoutWarned)
        return;
    m_layoutWarned = true;
    qWarning("Oculon \"%s\": widgets on the canvas are placed by position, not by a layout; "
             "the control's layout is left empty",
             qPrintable(objectName()));
}

void Oculon::childEvent(QChildEvent *event) {
    QFrame::childEvent(event);
    // A widget put inside the control after its first show also belongs on the canvas. It is
    // moved once its construction has finished.
    if (event->type() == QEvent::ChildAdded && m_canvasBox && event->child()->isWidgetType()) {
        QPointer<QWidget> child(static_cast<QWidget *>(event->child()));
        QMetaObject::invokeMethod(
            this, [this, child] { adoptChild(child); }, Qt::QueuedConnection);
    }
}

// ---- Layout -----------------------------------------------------------------------------------

void Oculon::armLayout() {
    // Any number of resizes before the next tick fold into one layout.
    if (tmrResize && !tmrResize->isActive())
        tmrResize->start();
}

void Oculon::runLayout() noexcept {
    tmrResize->stop();
    try {
        layoutParts();
    } catch (const std::exception &) {
        // A failing layout (16-bit overflow) stops quietly, keeping what it had moved.
    }
}

void Oculon::layoutParts() {
    const bool vertical = usesVerticalBar(m_scrollBars);
    const bool horizontal = usesHorizontalBar(m_scrollBars);
    int w = toInt16(double(widthTwips() - 45 - (vertical ? VScrollWidth : 0)));
    int h = toInt16(double(heightTwips() - 45 - (horizontal ? HScrollHeight : 0)));
    if (m_borderStyle == BorderNone) {
        w = toInt16(w + 60.0);
        h = toInt16(h + 60.0);
    }
    w = std::max(w, 15);
    h = std::max(h, 15);

    if (m_viewportBox)
        m_viewportBox->setTwipGeometry({0, 0, w, h}, clientOrigin());

    switch (m_scrollBars) {
    case ScrollHorizontal:
        placeInTwips(HScroll, {-15, h, toInt16(w + 15.0), HScrollHeight});
        break;
    case ScrollVertical:
        placeInTwips(VScroll, {w, -15, VScrollWidth, toInt16(h + 15.0)});
        break;
    case ScrollBoth:
        placeInTwips(VScroll, {w, -15, VScrollWidth, toInt16(h + 30.0)});
        placeInTwips(HScroll, {-15, h, toInt16(w + 30.0), HScrollHeight});
        placeInTwips(picCorner, {w, h, VScrollWidth, HScrollHeight});
        break;
    default:
        break;
    }

    if (m_viewportBox)
        updateScrollBars();
}

void Oculon::placeInTwips(QWidget *part, const TwipRect &twips) {
    part->setGeometry(Lunetta::pixelsFromTwips(twips).translated(clientOrigin()));
}

void Oculon::applyScrollBarsVisibility() {
    switch (m_scrollBars) {
    case ScrollNone:
        VScroll->hide();
        HScroll->hide();
        picCorner->hide();
        break;
    case ScrollHorizontal:
        VScroll->hide();
        HScroll->show();
        picCorner->hide();
        break;
    case ScrollVertical:
        VScroll->show();
        HScroll->hide();
        picCorner->hide();
        break;
    case ScrollBoth:
        VScroll->show();
        HScroll->show();
        picCorner->show();
        break;
    default:
        break; // other values change no visibility
    }
}

// ---- Scroll bars --------------------------------------------------------------------------------

void Oculon::checkScrollRanges(qint64 canvasWidth, qint64 canvasHeight) const {
    if (!m_viewportBox)
        return;
    const TwipRect viewport = m_viewportBox->twipGeometry();
    if (usesVerticalBar(m_scrollBars))
        toInt16(double(canvasHeight - viewport.height));
    if (usesHorizontalBar(m_scrollBars))
        toInt16(double(canvasWidth - viewport.width));
}

namespace {

void fitBar(QScrollBar *bar, qint64 canvasLength, int viewportLength) {
    int maximum = toInt16(double(canvasLength - viewportLength));
    if (maximum < 0)
        maximum = 0;
    if (maximum < bar->value())
        bar->setValue(maximum); // pulls the canvas back and raises the Change event
    bar->setMaximum(maximum);
    const int page = toInt16(viewportLength);
    bar->setPageStep(page);
    bar->setSingleStep(page / 10);
    bar->update();
}

} // namespace

void Oculon::updateScrollBars() {
    const TwipRect viewport = m_viewportBox->twipGeometry();
    if (usesVerticalBar(m_scrollBars))
        fitBar(VScroll, m_canvasHeight, viewport.height);
    if (usesHorizontalBar(m_scrollBars))
        fitBar(HScroll, m_canvasWidth, viewport.width);
}

void Oculon::setCanvasOffset(QScrollBar *bar, int value, int &stored, const char *name) {
    if (value > 0)
        return;
    const bool notify = value != stored;
    stored = value;
    if (m_canvasBox) {
        const qint64 wanted = -qint64(value);
        bar->setValue(bar->maximum() < wanted ? bar->maximum() : int(wanted));
        stored = -bar->value(); // clamped to the scroll range
        QPointer<Oculon> alive(this);
        yieldToWindowSystem();
        if (!alive)
            return;
        const TwipRect canvas = m_canvasBox->twipGeometry();
        if (bar == HScroll)
            moveCanvasTo(stored, canvas.top);
        else
            moveCanvasTo(canvas.left, stored);
        updateScrollBars();
    }
    if (notify)
        emit propertyChanged(QLatin1String(name));
}

void Oculon::moveCanvasTo(int leftTwips, int topTwips) {
    TwipRect canvas = m_canvasBox->twipGeometry();
    canvas.left = leftTwips;
    canvas.top = topTwips;
    m_canvasBox->setTwipGeometry(canvas);
}

void Oculon::onBarValueChanged(QScrollBar *bar) {
    const bool horizontal = bar == HScroll;
    if (m_canvasBox) {
        const TwipRect canvas = m_canvasBox->twipGeometry();
        if (horizontal)
            moveCanvasTo(-bar->value(), canvas.top);
        else
            moveCanvasTo(canvas.left, -bar->value());
    }
    if (bar->isSliderDown())
        horizontal ? emit HScrollScroll() : emit VScrollScroll();
    else
        horizontal ? emit HScrollChange() : emit VScrollChange();
}

void Oculon::onBarReleased(QScrollBar *bar) {
    // A drag ends with one Change when it moved the thumb.
    const bool horizontal = bar == HScroll;
    if (bar->value() == (horizontal ? m_hPressValue : m_vPressValue))
        return;
    horizontal ? emit HScrollChange() : emit VScrollChange();
}
