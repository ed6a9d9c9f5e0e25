// SPDX-License-Identifier: LGPL-3.0-or-later
// Shows an Oculon holding a button and reports what the control says about itself.
// Exits 0 when the button sits on the canvas and the viewport has the expected width.
#include <lunetta/oculon.h>
#include <lunetta/version.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget form;
    form.resize(400, 300);
    auto *oculon = new Oculon(&form);
    oculon->setObjectName(QStringLiteral("oclConsumer"));
    auto *button = new QPushButton(QStringLiteral("Inside"), oculon);
    button->move(20, 20);
    form.show();

    // The control lays itself out on its next timer tick.
    auto *layoutTimer = oculon->findChild<QTimer *>(QStringLiteral("tmrResize"));
    for (int round = 0; round < 1000 && layoutTimer && layoutTimer->isActive(); ++round)
        app.processEvents(QEventLoop::AllEvents, 5);
    app.processEvents();

    const int width = oculon->OculonWidth();
    const bool onCanvas = button->parentWidget() == oculon->CanvasBox();
    std::printf("Lunetta %d.%d: OculonWidth %d, button on the canvas: %s\n", LUNETTA_VERSION_MAJOR,
                LUNETTA_VERSION_MINOR, width, onCanvas ? "yes" : "no");
    // A new control is 4800 twips wide: 45 twips of border allowance and the 270-twip
    // vertical bar leave 4485 for the viewport.
    return width == 4485 && onCanvas ? 0 : 1;
}
