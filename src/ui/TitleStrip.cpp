/*
 * Paints a horizontal gradient strip with the section's icon and caption on top. The gradient is
 * cached in a pixmap, which is redrawn on resize, on a change of end colour, or when a paint finds
 * that its size no longer matches. The end colour starts as the palette's window colour.
 */
#include "ui/TitleStrip.h"

#include <QPainter>

namespace varave::ui {

TitleStrip::TitleStrip(QWidget *parent) : QWidget(parent), end_(palette().window().color()) {
    setObjectName("picTitle");
    setFixedHeight(44);
    // Opaque painting is possible because the pixmap covers every pixel, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TitleStrip::setTitle(const QIcon &icon, const QString &caption) {
    icon_ = icon;
    caption_ = caption;
    update();
}

void TitleStrip::setEndColor(const QColor &color) {
    end_ = color;
    DrawGradient();
    update();
}

QColor TitleStrip::ColumnColor(int column, int width, const QColor &end) {
    if (width <= 1)
        return end;
    // t runs from 0 at the left column to 1 at the right: width 5 with end (200,100,50) gives
    // column 2 t = 0.5 and colour (100,50,25); the + 0.5 rounds.
    const double t = double(column) / double(width - 1);
    return QColor(int(end.red() * t + 0.5), int(end.green() * t + 0.5), int(end.blue() * t + 0.5));
}

// One vertical line a pixel column, drawn once for each size of the strip.
void TitleStrip::DrawGradient() {
    // qMax keeps the pixmap at least 1 by 1 before the widget has a size.
    gradient_ = QPixmap(qMax(1, width()), qMax(1, height()));
    QPainter painter(&gradient_);
    for (int x = 0; x < gradient_.width(); ++x) {
        painter.setPen(ColumnColor(x, gradient_.width(), end_));
        painter.drawLine(x, 0, x, gradient_.height() - 1);
    }
}

void TitleStrip::resizeEvent(QResizeEvent *) {
    DrawGradient();
}

void TitleStrip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Covers a paint that arrives before any resize event.
    if (gradient_.size() != size())
        DrawGradient();
    painter.drawPixmap(0, 0, gradient_);
    const int iconSize = 32;
    // Centres the 32-pixel icon: a 44-pixel strip gives top = 6.
    const int top = (height() - iconSize) / 2;
    painter.drawPixmap(8, top, icon_.pixmap(iconSize, iconSize));
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.35);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The caption starts 50 pixels from the left (8 + 32 + 10), just past the icon.
    painter.drawText(QRect(8 + iconSize + 10, 0, width(), height()), Qt::AlignVCenter, caption_);
}

} // namespace varave::ui
