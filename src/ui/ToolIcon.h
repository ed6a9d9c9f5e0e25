// A tool icon of the tools section: sunken while a mouse button is held on it, flat
// again on release, which starts the tool.
#pragma once

#include <QLabel>

namespace varave::ui {

class ToolIcon : public QLabel {
    Q_OBJECT
  public:
    ToolIcon(int index, const QPixmap &pixmap, QWidget *parent = nullptr);

    int index() const { return index_; }
    bool isSunken() const { return frameShadow() == QFrame::Sunken; }

  signals:
    void released(int index);
    void hovered(int index);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

  private:
    void ShowFlat();
    void ShowSunken();

    int index_;
};

} // namespace varave::ui
