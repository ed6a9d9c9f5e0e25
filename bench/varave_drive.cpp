// Drives the real main window without a person at it:
//   varave-drive run DIR            one gallery run over DIR, started as Start would;
//                                   prints the run's wall time in seconds
//   varave-drive shots OUTDIR DIR   screenshots of the six sections, the overwrite prompt,
//                                   the removal confirmation and a run over DIR in
//                                   progress, taken with "import -window root"
// Message boxes are answered at once (information boxes closed, existing files
// replaced, the removal of earlier files declined), so the run never waits for a click.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <string>

#include "app/ProgramDirectory.h"
#include "app/QtSettingsStore.h"
#include "ui/MainWindow.h"
#include "ui/OverwriteDialog.h"
#include "ui/UserDialogs.h"
#include "ui/WarnRemovalDialog.h"
#include "ui/WidgetHost.h"

namespace {

using namespace varave;

class AnsweringDialogs : public ui::UserDialogs {
  public:
    void message(QWidget *, QMessageBox::Icon, const QString &title, const QString &text) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
    }
    OverwriteButton askOverwrite(QWidget *, const QString &) override {
        return OverwriteButton::YesToAll;
    }
    bool confirmRemoval(QWidget *, const QString &, const std::function<void()> &) override {
        return false;
    }
    bool openUrl(const QUrl &) override { return true; }
};

void Settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// The whole screen, or one window of it.
void Shoot(const QString &path, const QWidget *window = nullptr) {
    Settle(400);
    const QString which = window ? QString::number(window->winId()) : QString("root");
    if (QProcess::execute("import", {"-window", which, path}) != 0)
        std::fprintf(stderr, "import failed for %s\n", qPrintable(path));
}

int TimedRun(ui::MainWindow &window, const QString &folder) {
    window.show();
    QCoreApplication::processEvents();
    window.SelectFolder(folder);
    QElapsedTimer timer;
    timer.start();
    window.StartRun();
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    return 0;
}

int Screenshots(ui::MainWindow &window, const QString &outDir, const QString &folder) {
    window.move(0, 0);
    window.show();
    const char *names[] = {"page-options",      "thumbnail-size", "choose-directory",
                           "create-thumbnails", "other-tools",    "about"};
    window.SelectFolder(folder);
    for (int section = 0; section < 6; ++section) {
        window.SelectSection(section);
        Shoot(outDir + "/" + names[section] + ".png");
    }
    ui::OverwriteDialog prompt(folder + "/th_photo1.jpg", &window);
    prompt.open();
    Shoot(outDir + "/overwrite-prompt.png", &prompt);
    prompt.close();
    ui::WarnRemovalDialog warning(
        ui::RemovalExampleList("index", ".html", "th_", "img_", "varave_"), &window);
    warning.open();
    Shoot(outDir + "/remove-files.png", &warning);
    warning.close();

    window.SelectSection(ui::kCreateThumbnails);
    int entries = 0;
    window.host().onRunLog = [&](const std::string &line) {
        if (!line.empty() && ++entries == 3)
            Shoot(outDir + "/run-in-progress.png");
    };
    window.StartRun();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool run = args.size() == 3 && args[1] == "run";
    const bool shots = args.size() == 4 && args[1] == "shots";
    if (!run && !shots) {
        std::fputs("usage: varave-drive run DIR | varave-drive shots OUTDIR DIR\n", stderr);
        return 2;
    }
    QApplication::setWindowIcon(QIcon(":/varave/varave.png"));
    QtSettingsStore store;
    AnsweringDialogs dialogs;
    ui::MainWindow window({store, ProgramDirectory(), HomeDirectory(), kApplicationName, &dialogs});
    if (run)
        return TimedRun(window, args[2]);
    return Screenshots(window, args[2], args[3]);
}
