// Lunetta — a scrollable canvas widget for Qt 6.
// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "lunetta/lunetta_global.h"
#include "lunetta/twips.h"

#include <QImage>
#include <QWidget>

// A plain box that Oculon uses for its viewport and its canvas. It keeps its geometry in
// twips so that offsets which are not whole pixels are reported exactly, and, with
// AutoRedraw on, a persistent bitmap whose drawings survive repaints.
class LUNETTA_EXPORT PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw)

  public:
    explicit PictureBox(QWidget *parent = nullptr);

    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool bValue);

    // The persistent bitmap (null while AutoRedraw is off). Draw into it with QPainter and
    // call update(); it grows with the box and keeps what was drawn.
    QImage &persistentImage() { return m_image; }

    Lunetta::TwipRect twipGeometry() const { return m_twips; }
    // Places the box at `twips` relative to its parent's origin, which lies `originPixels`
    // inside the parent (the width of the parent's border).
    void setTwipGeometry(const Lunetta::TwipRect &twips, const QPoint &originPixels = QPoint());

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void growImage();

    bool m_autoRedraw = false;
    QImage m_image;
    Lunetta::TwipRect m_twips;
};
