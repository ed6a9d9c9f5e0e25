/*
 * Builds the progress panel: RunPanel creates the labels, a standard bar fixed to the range 0–100
 * and a DrawnBar, lays them out, and hands them out through getters. The run's code sets the text
 * and the percentage itself. DrawnBar measures its fill against the panel passed to its
 * constructor, not against its own width.
 */
#include "ui/RunPanel.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace varave::ui {

DrawnBar::DrawnBar(QWidget *panel) : QWidget(panel), panel_(panel) {
    setObjectName("shpCool");
    setFixedHeight(8);
}

void DrawnBar::setPercent(int percent) {
    // Truncates: a 400-pixel panel at 37% gives int(4.0 * 37) = 148.
    barWidth_ = int(panel_->width() / 100.0 * percent);
    update();
}

void DrawnBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0x5d, 0xa0, 0xe6));
    fill.setColorAt(1, QColor(0x1d, 0x4f, 0x91));
    // The width comes from the panel, which is wider than this bar by at least the layout margins,
    // so a high percentage is clipped to the bar's own width.
    painter.fillRect(QRect(0, 0, qMin(barWidth_, width()), height()), fill);
}

RunPanel::RunPanel(QWidget *parent) : QFrame(parent) {
    setObjectName("Picture3");
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *title = new QLabel("Creating Thumbnails");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    status1_ = new QLabel;
    status1_->setObjectName("lblStatus1");
    status2_ = new QLabel("0% Done");
    status2_->setObjectName("lblStatus2");
    file_ = new QLabel;
    file_->setObjectName("lblFile");
    // The Ignored horizontal policy lets a long file name be cut off instead of widening the
    // panel.
    file_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Plain text, so characters in a file name that look like markup show as typed.
    file_->setTextFormat(Qt::PlainText);
    status1_->setTextFormat(Qt::PlainText);
    status1_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status2_->setTextFormat(Qt::PlainText);
    bar_ = new QProgressBar;
    bar_->setObjectName("ProgressBar1");
    bar_->setRange(0, 100);
    bar_->setValue(0);
    // The panel is both the parent and the width reference used by setPercent.
    drawn_ = new DrawnBar(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(3);
    layout->addWidget(title);
    layout->addWidget(status1_);
    layout->addWidget(status2_);
    layout->addWidget(file_);
    layout->addWidget(bar_);
    layout->addWidget(drawn_);
}

} // namespace varave::ui
