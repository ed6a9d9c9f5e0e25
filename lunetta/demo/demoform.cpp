// SPDX-License-Identifier: LGPL-3.0-or-later
#include "demoform.h"

#include "lunetta/error.h"
#include "lunetta/oculon.h"
#include "lunetta/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both canvas sizes are larger than the 640 by 480 window set in the constructor, so the canvas
// cannot fit inside the viewport at the starting size.
constexpr int CanvasWidthTwips = 15000;  // 1000 pixels
constexpr int CanvasHeightTwips = 11250; // 750 pixels

// Reparents the widget, then sets its geometry in pixels of the parent, not twips. It returns the
// same pointer typed as W so a caller can keep configuring the new widget in one expression.
template <typename W> W *place(QWidget *parent, int x, int y, int w, int h, W *widget) {
    widget->setParent(parent);
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The layout reparents the labels and line edits into the group, so only the group needs an
// explicit position on the canvas.
QGroupBox *addressGroup(QWidget *parent) {
    auto *group = place(parent, 20, 20, 300, 170, new QGroupBox(QStringLiteral("Gallery owner")));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("Name")));
    layout->addWidget(new QLineEdit(QStringLiteral("Ada Example")));
    layout->addWidget(new QLabel(QStringLiteral("Web site")));
    layout->addWidget(new QLineEdit(QStringLiteral("https://example.org/gallery")));
    return group;
}

// Starts at x 340, which leaves a 20-pixel gap after the address group, whose box spans x 20 to
// 320.
QGroupBox *optionsGroup(QWidget *parent) {
    auto *group = place(parent, 340, 20, 260, 170, new QGroupBox(QStringLiteral("Page options")));
    auto *layout = new QVBoxLayout(group);
    auto *captions = new QCheckBox(QStringLiteral("Captions under thumbnails"));
    captions->setChecked(true);
    layout->addWidget(captions);
    layout->addWidget(new QCheckBox(QStringLiteral("File sizes")));
    auto *table = new QRadioButton(QStringLiteral("Table layout"));
    table->setChecked(true);
    layout->addWidget(table);
    layout->addWidget(new QRadioButton(QStringLiteral("Free flow")));
    return group;
}

// Every widget is made without a parent and gets the canvas as its parent, either through place or
// through a group's layout, so Qt's parent chain owns all of them. The returned group pointers are
// not needed.
void addControls(QWidget *canvas) {
    addressGroup(canvas);
    optionsGroup(canvas);

    auto *list = place(canvas, 20, 210, 300, 200, new QListWidget);
    // The argument is padded to three digits, so i = 1 gives "Picture 001.jpg" and i = 12 gives
    // "Picture 012.jpg".
    for (int i = 1; i <= 12; ++i)
        list->addItem(QStringLiteral("Picture %1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    // Row 2 is the third entry, "Picture 003.jpg".
    list->setCurrentRow(2);

    place(canvas, 340, 210, 260, 30, new QLabel(QStringLiteral("Thumbnails per page")));
    auto *perPage = place(canvas, 340, 240, 120, 28, new QSpinBox);
    perPage->setRange(1, 99);
    perPage->setValue(20);
    auto *quality = place(canvas, 340, 280, 260, 28, new QSlider(Qt::Horizontal));
    quality->setRange(0, 100);
    quality->setValue(75);
    auto *progress = place(canvas, 340, 320, 260, 24, new QProgressBar);
    progress->setValue(62);
    auto *kind = place(canvas, 340, 360, 260, 28, new QComboBox);
    kind->addItems({QStringLiteral("JPG"), QStringLiteral("GIF"), QStringLiteral("PNG")});

    place(canvas, 620, 20, 360, 390,
          new QTextEdit(QStringLiteral(
              "<h3>Notes</h3><p>Everything on this canvas is an ordinary widget. The canvas is "
              "larger than the window: use the scroll bars to move it inside the viewport.</p>")));
    place(canvas, 20, 440, 200, 200, new QDial)->setValue(30);
    // The grid is four by four: columns step 180 pixels from x 260, so the last column spans 800
    // to 960; rows step 70 pixels from y 440, so the last row spans 650 to 700. The labels run
    // from "Button A1" to "Button D4".
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            place(canvas, 260 + column * 180, 440 + row * 70, 160, 50,
                  new QPushButton(
                      QStringLiteral("Button %1%2").arg(QChar('A' + row)).arg(column + 1)));
    // Both labels end at y 740, inside the canvas's 750-pixel height, and the right one ends at x
    // 990, inside its 1000-pixel width. Scrolling to the far corner should therefore bring them
    // into view.
    place(canvas, 20, 710, 250, 30, new QLabel(QStringLiteral("Bottom-left corner of the canvas")));
    place(canvas, 760, 710, 230, 30,
          new QLabel(QStringLiteral("Bottom-right corner of the canvas")));
}

} // namespace

DemoForm::DemoForm(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Lunetta demo"));
    resize(640, 480);

    // The control sits directly on the main window's client area and snaps to it.
    auto *client = new QWidget(this);
    setCentralWidget(client);
    m_oculon = new Oculon(client);
    m_oculon->setObjectName(QStringLiteral("oclDemo"));
    m_oculon->setCanvasWidth(CanvasWidthTwips);
    m_oculon->setCanvasHeight(CanvasHeightTwips);
    // Start scrolled part-way; the offsets are applied when the control is first shown.
    m_oculon->setCanvasLeft(-3000);
    // At 15 twips to a pixel, these offsets are 200 and 180 pixels.
    m_oculon->setCanvasTop(-2700);
    m_oculon->setSnapToForm(true);

    // Widgets placed inside the control before it is shown move onto its canvas.
    addControls(m_oculon);
    // The button is added after addControls, so it is also a child placed before the first show.
    // It sits at y 660, below the dial, which ends at y 640.
    auto *about = place(m_oculon, 40, 660, 160, 36, new QPushButton(QStringLiteral("About...")));
    connect(about, &QPushButton::clicked, m_oculon, &Oculon::AboutBox);

    // A stretch of 1 lets the label take the whole width of the status bar.
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("lblStatus"));
    statusBar()->addWidget(m_position, 1);

    // All four scroll signals report through the same slot, so dragging and settling each refresh
    // the text.
    for (auto signal : {&Oculon::HScrollChange, &Oculon::HScrollScroll, &Oculon::VScrollChange,
                        &Oculon::VScrollScroll})
        connect(m_oculon, signal, this, &DemoForm::showPosition);
    // Mouse arguments are references, which need a direct connection.
    connect(
        m_oculon, &Oculon::MouseMove, this,
        [this](int &, int &, float &x, float &y) {
            // According to the Oculon header, X and Y are twips on the control's surface.
            m_pointer = QPointF(x, y);
            m_hasPointer = true;
            showPosition();
        },
        Qt::DirectConnection);
}

void DemoForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // The control lays itself out on its next timer tick; report the position after it.
    QTimer::singleShot(50, this, &DemoForm::showPosition);
}

void DemoForm::showPosition() {
    // The four Oculon getters throw until the control has made its boxes at the first show. An
    // early call therefore lands in the catch and leaves the label empty.
    try {
        QString text = QStringLiteral("Viewport at %1, %2 twips (%3 x %4)")
                           .arg(m_oculon->OculonLeft())
                           .arg(m_oculon->OculonTop())
                           .arg(m_oculon->OculonWidth())
                           .arg(m_oculon->OculonHeight());
        // The pointer part is added only after the first MouseMove, and its values are rounded to
        // whole twips.
        if (m_hasPointer)
            text += QStringLiteral("   Pointer at %1, %2 twips")
                        .arg(qRound(m_pointer.x()))
                        .arg(qRound(m_pointer.y()));
        m_position->setText(text);
    } catch (const Lunetta::Error &) {
        m_position->clear(); // not shown yet
    }
}
