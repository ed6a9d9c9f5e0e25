/*
 * Adapts the program's Host interface to one tool window. Progress text, the progress bar and the
 * busy cursor go to that window's widgets. Overwrite questions, removal confirmations and messages
 * are passed on to the outer host. The widgets are held through QPointer, so a widget deleted
 * before the host becomes null and is skipped, not used. ToolEngine builds a separate Engine
 * around this host and copies the program's cancel flag and overwrite mode into it. The destructor
 * copies them back, so choices made in the window outlast it.
 */
#include "tools/windows/ToolWindowHost.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace varave {

namespace {

QString Text(const std::string &text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ToolWindowHost::ToolWindowHost(Host &outer, ToolProgressWidgets widgets)
    : outer_(outer), widgets_(std::move(widgets)) {}

// A host destroyed while busy restores the override cursor here. Without this, the application
// would keep the wait cursor.
ToolWindowHost::~ToolWindowHost() {
    setBusyCursor(false);
}

// This is what lets the window repaint and lets a Cancel click reach reject while a tool works on
// the GUI thread.
void ToolWindowHost::yield() {
    QCoreApplication::processEvents();
}

// The text is stored even when there is no label, so statusLine1 still returns the last value set.
void ToolWindowHost::setStatusLine1(const std::string &text) {
    line1_ = text;
    if (widgets_.line1)
        widgets_.line1->setText(Text(text));
}

void ToolWindowHost::setStatusLine2(const std::string &text) {
    line2_ = text;
    if (widgets_.line2)
        widgets_.line2->setText(Text(text));
}

void ToolWindowHost::showProgressPanel(bool visible) {
    if (widgets_.panel)
        widgets_.panel->setVisible(visible);
}

void ToolWindowHost::setProgressBar(int percent) {
    if (widgets_.bar)
        widgets_.bar->setValue(percent);
    if (widgets_.percentLine)
        widgets_.percentLine->setText(QString::number(percent) + "% Done");
}

// busy_ keeps each setOverrideCursor matched by exactly one restoreOverrideCursor, since Qt stacks
// override cursors. The call is skipped when the running application is not a QApplication.
void ToolWindowHost::setBusyCursor(bool busy) {
    if (busy == busy_ || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

OverwriteButton ToolWindowHost::askOverwrite(const std::string &path) {
    return outer_.askOverwrite(path);
}

bool ToolWindowHost::confirmRemoval() {
    return outer_.confirmRemoval();
}

void ToolWindowHost::showInfo(const std::string &text) {
    outer_.showInfo(text);
}

void ToolWindowHost::showError(int number, const std::string &description) {
    outer_.showError(number, description);
}

void ToolWindowHost::showMessage(const std::string &title, const std::string &text,
                                 MessageIcon icon) {
    outer_.showMessage(title, text, icon);
}

// host_ is declared before engine_, so it is built first and engine_ is given a host that already
// exists.
ToolEngine::ToolEngine(Engine &outer, ToolProgressWidgets widgets)
    : outer_(outer), host_(outer.host, std::move(widgets)),
      engine_(host_, outer.options, outer.programDir) {
    engine_.run.CancelRequested = outer.run.CancelRequested;
    engine_.run.OverwriteMode = outer.run.OverwriteMode;
}

// Setting the outer flag too means the program sees the cancel at once, not only when this engine
// is destroyed.
void ToolEngine::Cancel() {
    engine_.run.CancelRequested = true;
    outer_.run.CancelRequested = true;
}

// The handback means a cancel or overwrite answer given in the window stays in force for the
// program after the window closes.
ToolEngine::~ToolEngine() {
    outer_.run.CancelRequested = engine_.run.CancelRequested;
    outer_.run.OverwriteMode = engine_.run.OverwriteMode;
}

} // namespace varave
