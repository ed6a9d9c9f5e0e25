// SPDX-License-Identifier: LGPL-3.0-or-later
// Oculon: scrolling by the mouse wheel and by keys, and keeping the focused widget in view.
// Everything scrolls through the scroll bars' values, so the Change events and the
// read-only properties follow as they do for the bars themselves.
#include "lunetta/oculon.h"
#include "lunetta/picturebox.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

bool Oculon::verticalBarInUse() const {
    return m_scrollBars == ScrollVertical || m_scrollBars == ScrollBoth;
}

bool Oculon::horizontalBarInUse() const {
    return m_scrollBars == ScrollHorizontal || m_scrollBars == ScrollBoth;
}

void Oculon::wheelEvent(QWheelEvent *event) {
    QPoint delta = event->angleDelta();
    // Shift turns a plain wheel sideways; so does a control that only scrolls sideways.
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier) ||
                          (horizontalBarInUse() && !verticalBarInUse());
    if (sideways && delta.x() == 0)
        delta = QPoint(delta.y(), 0);

    bool taken = false;
    if (m_canvasBox && delta.y() != 0 && verticalBarInUse()) {
        scrollByWheel(VScroll, delta.y());
        taken = true;
    }
    if (m_canvasBox && delta.x() != 0 && horizontalBarInUse()) {
        scrollByWheel(HScroll, delta.x());
        taken = true;
    }
    // Without a bar for the direction the control has nothing to scroll: an enclosing
    // scroll area or the form may use the wheel instead.
    event->setAccepted(taken);
}

void Oculon::scrollByWheel(QScrollBar *bar, int angleDelta) {
    // A notch of the wheel moves as many small steps as the desktop's wheel setting says.
    const double notches = double(angleDelta) / double(QWheelEvent::DefaultDeltasPerStep);
    const int amount = qRound(notches * QApplication::wheelScrollLines() * bar->singleStep());
    bar->setValue(bar->value() - amount);
}

bool Oculon::scrollByKey(int key, Qt::KeyboardModifiers modifiers) {
    if (!m_canvasBox)
        return false;
    QScrollBar *bar = nullptr;
    if (modifiers.testFlag(Qt::ShiftModifier) || !verticalBarInUse())
        bar = horizontalBarInUse() ? HScroll : nullptr;
    else
        bar = VScroll;
    if (!bar)
        return false;
    switch (key) {
    case Qt::Key_PageUp:
        bar->setValue(bar->value() - bar->pageStep());
        return true;
    case Qt::Key_PageDown:
        bar->setValue(bar->value() + bar->pageStep());
        return true;
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        return true;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        return true;
    default:
        return false;
    }
}

void Oculon::onFocusIn(QObject *receiver, const QFocusEvent *event) {
    // Focus moved by a click lands on something the user could see (and moving the canvas
    // under the pointer would spoil the click); focus moved by the keyboard or by the
    // program brings the widget into view.
    if (!m_canvasBox || !receiver->isWidgetType() || event->reason() == Qt::MouseFocusReason)
        return;
    auto *widget = static_cast<QWidget *>(receiver);
    if (m_canvasBox->isAncestorOf(widget))
        bringIntoView(widget);
}

namespace {

// The bar value that shows [start, start + length) in a view `visible` long, moving as
// little as it can; a widget longer than the view shows its start.
int valueShowing(int value, int start, int length, int visible) {
    if (start + length > value + visible)
        value = start + length - visible;
    if (start < value)
        value = start;
    return value;
}

} // namespace

void Oculon::bringIntoView(QWidget *widget) {
    const QRect pixels(widget->mapTo(m_canvasBox, QPoint(0, 0)), widget->size());
    const Lunetta::TwipRect wanted = Lunetta::twipsFromPixels(pixels);
    const Lunetta::TwipRect viewport = m_viewportBox->twipGeometry();
    if (horizontalBarInUse())
        HScroll->setValue(
            valueShowing(HScroll->value(), wanted.left, wanted.width, viewport.width));
    if (verticalBarInUse())
        VScroll->setValue(
            valueShowing(VScroll->value(), wanted.top, wanted.height, viewport.height));
}
