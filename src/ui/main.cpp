// varave: the desktop program.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include "app/ProgramDirectory.h"
#include "app/QtSettingsStore.h"
#include "ui/MainWindow.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(
        QString("%1.%2").arg(VARAVE_VERSION_MAJOR).arg(VARAVE_VERSION_MINOR));
    QApplication::setDesktopFileName("varave");
    QApplication::setWindowIcon(QIcon(":/varave/varave.png"));

    varave::QtSettingsStore store;
    // The settings store's application name is the program file's own name.
    const std::string application =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    // An empty name falls back to "varave". The window lives on main's stack, so it outlives
    // app.exec().
    varave::ui::MainWindow window({store, varave::ProgramDirectory(), varave::HomeDirectory(),
                                   application.empty() ? "varave" : application, nullptr});
    window.show();
    return app.exec();
}
