/*
 * Shows a frame with a child rectangle, Shape1, at the box size. setBoxSize and every resize
 * re-centre the rectangle. Until setBoxSize is first called, the box is 160 by 160.
 */
#include "ui/SizePreview.h"

#include <cmath>

namespace varave::ui {

SizePreview::SizePreview(QWidget *parent) : QFrame(parent), shape_(new QFrame(this)) {
    setObjectName("picPreview");
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumSize(200, 200);
    shape_->setObjectName("Shape1");
    shape_->setStyleSheet("#Shape1 { border: 2px dashed #2d6cb5; background: #dbe8f7; }");
}

QPoint SizePreview::CentredTopLeft(QSize area, QSize rectangle) {
    const double left = area.width() / 2.0 - rectangle.width() / 2.0;
    const double top = area.height() / 2.0 - rectangle.height() / 2.0;
    // nearbyint rounds halves to even in the default rounding mode: an area 201 wide with a
    // rectangle 160 wide gives 100.5 - 80 = 20.5, which becomes 20. A box larger than the area
    // gives a negative position, and the parent clips the overflow.
    return QPoint(int(std::nearbyint(left)), int(std::nearbyint(top)));
}

void SizePreview::setBoxSize(int width, int height) {
    boxWidth_ = width;
    boxHeight_ = height;
    Place();
}

QRect SizePreview::rectangle() const {
    return shape_->geometry();
}

void SizePreview::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    Place();
}

// Sizes that cannot be shown (negative) leave the rectangle as it was.
void SizePreview::Place() {
    // A zero size is still placed, as an empty rectangle at the centre.
    if (boxWidth_ < 0 || boxHeight_ < 0)
        return;
    const QSize box(boxWidth_, boxHeight_);
    shape_->setGeometry(QRect(CentredTopLeft(size(), box), box));
}

} // namespace varave::ui
