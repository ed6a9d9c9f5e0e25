// SPDX-License-Identifier: LGPL-3.0-or-later
// Oculon: the form the control sits on, and keeping the control sized to it.
#include "lunetta/oculon.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWheelEvent>

namespace {

struct FormRef {
    QWidget *client = nullptr; // the form's client area, which the control sits on
    QWidget *window = nullptr; // the window whose minimised state counts
};

// The form that directly contains `control`: a top-level window, the central widget of a
// main window, or the widget of an MDI child window. The MDI area itself is a
// multiple-document frame; anything else is a container that is not a form.
FormRef formContaining(const QWidget *control) {
    QWidget *parent = control->parentWidget();
    if (!parent)
        return {};
    QWidget *grandParent = parent->parentWidget();
    if (qobject_cast<QMdiArea *>(parent) || qobject_cast<QMdiArea *>(grandParent))
        return {};
    if (auto *sub = qobject_cast<QMdiSubWindow *>(grandParent); sub && sub->widget() == parent)
        return {parent, sub};
    if (auto *main = qobject_cast<QMainWindow *>(grandParent);
        main && main->centralWidget() == parent)
        return {parent, main};
    if (parent->isWindow())
        return {parent, parent};
    return {};
}

bool layoutContains(const QLayout *layout, const QWidget *widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && layoutContains(item->layout(), widget))
            return true;
    }
    return false;
}

} // namespace

void Oculon::attachParentForm() {
    const FormRef form = formContaining(this);
    setParentForm(form.client, form.window);
}

void Oculon::setParentForm(QWidget *client, QWidget *window) {
    if (client == m_frmParent && window == m_frmWindow)
        return;
    if (m_frmParent)
        m_frmParent->removeEventFilter(this);
    if (m_frmWindow)
        m_frmWindow->removeEventFilter(this);
    m_frmParent = client;
    m_frmWindow = window;
    if (m_frmParent)
        m_frmParent->installEventFilter(this);
    if (m_frmWindow && m_frmWindow != m_frmParent)
        m_frmWindow->installEventFilter(this);
}

bool Oculon::isAlignedByHost() const {
    // A control placed by a layout (or as a main window's central widget) is sized by its
    // host, which stands for an Align setting other than none.
    const QWidget *parent = parentWidget();
    if (!parent)
        return false;
    if (auto *main = qobject_cast<const QMainWindow *>(parent);
        main && main->centralWidget() == this)
        return true;
    return parent->layout() && layoutContains(parent->layout(), this);
}

void Oculon::handleParentFormResize() {
    if (m_designTime || !m_snapToForm)
        return;
    attachParentForm();
    if (!m_frmParent || isAlignedByHost())
        return;
    if (m_frmWindow && m_frmWindow->isMinimized())
        return;
    setGeometry(0, 0, m_frmParent->width(), m_frmParent->height());
}

bool Oculon::eventFilter(QObject *watched, QEvent *event) {
    // The control filters the application's events (installed in the constructor), so it
    // sees focus and wheel events of the widgets on its canvas, and those of its form.
    if (event->type() == QEvent::FocusIn) {
        onFocusIn(watched, static_cast<QFocusEvent *>(event));
        return false;
    }
    // A wheel turned over the viewport or the canvas (or over a widget on the canvas that
    // leaves it alone) scrolls the canvas.
    if (event->type() == QEvent::Wheel && (watched == m_viewportBox || watched == m_canvasBox)) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return event->isAccepted();
    }
    const bool formResized = watched == m_frmParent && event->type() == QEvent::Resize;
    const bool windowStateChanged =
        watched == m_frmWindow && event->type() == QEvent::WindowStateChange;
    if (formResized || windowStateChanged)
        handleParentFormResize();
    return QFrame::eventFilter(watched, event);
}
