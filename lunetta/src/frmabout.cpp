// SPDX-License-Identifier: LGPL-3.0-or-later
#include "frmabout.h"

#include "lunetta/version.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The lens emblem: a viewport frame over a larger canvas, with the scroll bars beside it.
QPixmap emblem() {
    // A 48×48 transparent pixmap: a square outline with a smaller white square inside, and two
    // grey bars along the right and bottom edges.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 120), 2));
    p.setBrush(QColor(200, 220, 245));
    p.drawRect(4, 4, 34, 34);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(10, 10, 18, 18);
    p.setBrush(QColor(150, 160, 175));
    p.drawRect(40, 4, 5, 34);
    p.drawRect(4, 40, 34, 5);
    return pixmap;
}

// A sunken horizontal rule, named so it can be found by object name.
QFrame *line(QWidget *parent, const char *name) {
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

QString FrmAbout::versionText() {
    // Joins the major and minor version macros with a dot; for example, 1 and 0 give "1.0".
    // DllRegisterServer stores the same text.
    return QStringLiteral("%1.%2").arg(LUNETTA_VERSION_MAJOR).arg(LUNETTA_VERSION_MINOR);
}

// The modal dialog stacks a top rule, the framed name panel, a bottom rule and a right-aligned Ok
// button.
FrmAbout::FrmAbout(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Oculon"));
    setModal(true);

    auto *imgEmblem = new QLabel(this);
    imgEmblem->setObjectName(QStringLiteral("imgEmblem"));
    imgEmblem->setPixmap(emblem());

    auto *lblName = new QLabel(QStringLiteral("Oculon"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    QFont nameFont(QStringLiteral("Verdana"), 18, QFont::Bold);
    lblName->setFont(nameFont);

    auto *lblKind = new QLabel(QStringLiteral("ActiveX Control"), this);
    lblKind->setObjectName(QStringLiteral("lblKind"));

    auto *lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    // The shape: a framed panel around the name block.
    auto *shpPanel = new QFrame(this);
    shpPanel->setObjectName(QStringLiteral("shpPanel"));
    shpPanel->setFrameShape(QFrame::Box);
    auto *panelLayout = new QHBoxLayout(shpPanel);
    panelLayout->addWidget(imgEmblem);
    auto *names = new QVBoxLayout;
    names->addWidget(lblName);
    names->addWidget(lblKind);
    names->addWidget(lblVersion);
    // A stretch factor of 1 lets the name block, not the emblem, take any extra width.
    panelLayout->addLayout(names, 1);

    auto *cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // As the default button, Ok also accepts the dialog when Enter is pressed.
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(line(this, "linTop"));
    layout->addWidget(shpPanel);
    layout->addWidget(line(this, "linBottom"));
    layout->addLayout(buttons);
    // The size is fixed at the layout's hint but is at least 300 pixels wide; for example, a hint
    // of 240×180 gives 300×180.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}
