// The thumbnail-size preview: a rectangle of the box size centred in its area.
#pragma once

#include <QFrame>

namespace varave::ui {

class SizePreview : public QFrame {
    Q_OBJECT
  public:
    explicit SizePreview(QWidget *parent = nullptr);

    void setBoxSize(int width, int height);
    // The rectangle (Shape1) in the area's pixels.
    QRect rectangle() const;
    QFrame *shape() const { return shape_; }

    // Left and top of a rectangle centred in an area: area / 2 - rectangle / 2, to the
    // nearest pixel (halves to even).
    static QPoint CentredTopLeft(QSize area, QSize rectangle);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void Place();

    QFrame *shape_;
    int boxWidth_ = 160, boxHeight_ = 160;
};

} // namespace varave::ui
