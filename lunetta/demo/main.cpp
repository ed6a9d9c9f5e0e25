// SPDX-License-Identifier: LGPL-3.0-or-later
// lunetta-demo: a form with one Oculon on it and a canvas full of widgets.
//   --quit-after MS   close the demo after MS milliseconds (for scripted screenshots)
#include "demoform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lunetta-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows an Oculon scrollable canvas."));
    parser.addHelpOption();
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Close after <ms> milliseconds."),
                                       QStringLiteral("ms"));
    parser.addOption(quitAfter);
    parser.process(app);

    DemoForm form;
    form.show();

    if (parser.isSet(quitAfter)) {
        bool ok = false;
        const int ms = parser.value(quitAfter).toInt(&ok);
        if (!ok || ms < 0) {
            qCritical("lunetta-demo: --quit-after needs a number of milliseconds");
            return 2;
        }
        QTimer::singleShot(ms, &app, &QApplication::quit);
    }
    return app.exec();
}
