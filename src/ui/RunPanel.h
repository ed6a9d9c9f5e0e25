// The run's progress panel: status lines, the current-file line (run log), the
// standard progress bar and the drawn bar that shows the same percentage.
#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace varave::ui {

// The drawn bar (shpCool): a filled strip whose width is the panel's width divided
// by 100 and multiplied by the percentage.
class DrawnBar : public QWidget {
    Q_OBJECT
  public:
    explicit DrawnBar(QWidget *panel);
    void setPercent(int percent);
    int barWidth() const { return barWidth_; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QWidget *panel_;
    int barWidth_ = 0;
};

class RunPanel : public QFrame {
    Q_OBJECT
  public:
    explicit RunPanel(QWidget *parent = nullptr);

    QLabel *status1() const { return status1_; }
    QLabel *status2() const { return status2_; }
    QLabel *file() const { return file_; }
    QProgressBar *bar() const { return bar_; }
    DrawnBar *drawnBar() const { return drawn_; }

  private:
    QLabel *status1_, *status2_, *file_;
    QProgressBar *bar_;
    DrawnBar *drawn_;
};

} // namespace varave::ui
