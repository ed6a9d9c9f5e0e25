// The strip above the sections: the icon and caption of the chosen section on a
// horizontal gradient from black to the section area's background colour.
#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

namespace varave::ui {

class TitleStrip : public QWidget {
    Q_OBJECT
  public:
    explicit TitleStrip(QWidget *parent = nullptr);

    void setTitle(const QIcon &icon, const QString &caption);
    QString caption() const { return caption_; }
    // The colour the gradient ends in (the section area's background).
    void setEndColor(const QColor &color);
    // The colour of one pixel column: each channel interpolated linearly from black.
    static QColor ColumnColor(int column, int width, const QColor &end);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void DrawGradient();

    QIcon icon_;
    QString caption_;
    QColor end_;
    QPixmap gradient_;
};

} // namespace varave::ui
