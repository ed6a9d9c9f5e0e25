// SPDX-License-Identifier: LGPL-3.0-or-later
// Shows a form made in Qt Designer that holds an Oculon with two widgets inside it.
// Exits 0 when the widgets sit on the canvas and the form's values reached the control.
#include "ui_galleryform.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget form;
    Ui::GalleryForm ui;
    ui.setupUi(&form);
    form.show();
    auto *layoutTimer = ui.oclGallery->findChild<QTimer *>(QStringLiteral("tmrResize"));
    for (int round = 0; round < 1000 && layoutTimer && layoutTimer->isActive(); ++round)
        app.processEvents(QEventLoop::AllEvents, 5);
    app.processEvents();

    Oculon *oculon = ui.oclGallery;
    const bool onCanvas = ui.cmdInside->parentWidget() == oculon->CanvasBox() &&
                          ui.txtCaption->parentWidget() == oculon->CanvasBox();
    std::printf("Form: canvas %d x %d, BackColor %u, Enabled %s, widgets on the canvas: %s\n",
                oculon->CanvasWidth(), oculon->CanvasHeight(), unsigned(oculon->BackColor()),
                oculon->Enabled() ? "true" : "false", onCanvas ? "yes" : "no");
    const bool ok = onCanvas && oculon->CanvasWidth() == 12000 && oculon->CanvasHeight() == 9000 &&
                    oculon->BackColor() == 0x00808000u && !oculon->Enabled() &&
                    !oculon->isEnabled();
    return ok ? 0 : 1;
}
