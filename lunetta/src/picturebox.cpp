// SPDX-License-Identifier: LGPL-3.0-or-later
#include "lunetta/picturebox.h"

#include "lunetta/twips.h"

#include <QPainter>
#include <QResizeEvent>

// The background is filled before each paint, so the image drawn in paintEvent lies over the box's
// background colour.
PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void PictureBox::setAutoRedraw(bool bValue) {
    if (bValue == m_autoRedraw)
        return;
    m_autoRedraw = bValue;
    // Turning AutoRedraw on makes a bitmap the size of the box at once; turning it off drops the
    // bitmap and its drawings, so turning it on again starts from an empty image.
    if (m_autoRedraw)
        growImage();
    else
        m_image = QImage();
    update();
}

void PictureBox::setTwipGeometry(const Lunetta::TwipRect &twips, const QPoint &originPixels) {
    // The twip rectangle is kept as given; the pixel geometry is its conversion moved by
    // originPixels.
    m_twips = twips;
    setGeometry(Lunetta::pixelsFromTwips(twips).translated(originPixels));
}

void PictureBox::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    if (m_autoRedraw && !m_image.isNull()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_image);
    }
}

void PictureBox::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_autoRedraw)
        growImage();
}

void PictureBox::growImage() {
    // The bitmap only grows, so a box made smaller and larger again keeps its drawings.
    const QSize wanted = m_image.size().expandedTo(size());
    // Image 100x50 with box 80x120 wants 100x120; a box of zero width or height with no bitmap yet
    // makes none.
    if (wanted == m_image.size() || wanted.isEmpty())
        return;
    QImage grown(wanted, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), m_image);
    }
    m_image = grown;
}
