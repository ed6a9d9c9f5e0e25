/*
 * A clickable label for one tool. A press shows a sunken frame; the release restores the flat
 * frame and emits released(index); entering the label or moving over it emits hovered(index). The
 * index given at creation also names the object imgTool<index>.
 */
#include "ui/ToolIcon.h"

#include <QMouseEvent>

namespace varave::ui {

ToolIcon::ToolIcon(int index, const QPixmap &pixmap, QWidget *parent)
    : QLabel(parent), index_(index) {
    setObjectName(QString("imgTool%1").arg(index));
    setPixmap(pixmap);
    setAlignment(Qt::AlignCenter);
    // The fixed size is the pixmap's logical size plus 6 pixels on each side for the frame.
    setFixedSize(pixmap.deviceIndependentSize().toSize() + QSize(12, 12));
    setCursor(Qt::PointingHandCursor);
    // Mouse tracking delivers move events without a held button, so hovered repeats while the
    // pointer moves over the icon.
    setMouseTracking(true);
    ShowFlat();
}

void ToolIcon::ShowFlat() {
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    setLineWidth(0);
}

void ToolIcon::ShowSunken() {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void ToolIcon::mousePressEvent(QMouseEvent *event) {
    ShowSunken();
    event->accept();
}

void ToolIcon::mouseReleaseEvent(QMouseEvent *event) {
    ShowFlat();
    event->accept();
    // Qt delivers the release to the widget that got the press, so released is emitted even when
    // the button is let go outside the icon.
    emit released(index_);
}

void ToolIcon::mouseMoveEvent(QMouseEvent *event) {
    emit hovered(index_);
    event->accept(); // the tool frame under the icon would hide the highlight again
}

void ToolIcon::enterEvent(QEnterEvent *event) {
    emit hovered(index_);
    QLabel::enterEvent(event);
}

} // namespace varave::ui
