/*
 * Carries out the engine's Host calls on the main window's widgets. Engine texts arrive as byte
 * strings and are converted for the labels and back again. Progress and the button states go to
 * the run panel and to the Start/Cancel pair, while questions and message boxes go through the
 * dialogs of the Messages object. The optional callbacks removalExamples, onRemovalConfirmed and
 * onRunLog let the owner fill the removal prompt and follow the run. The busy cursor is tracked in
 * busyCursor_, and the destructor pops it if a run left it on.
 */
#include "ui/WidgetHost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/QtText.h"
#include "ui/RunPanel.h"

namespace varave::ui {

namespace {

// Texts of the engine are bytes; labels show them as file names are shown.
QString Text(const std::string &bytes) {
    return ToQ(bytes);
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    // Any other icon value gives a box with no icon.
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

WidgetHost::WidgetHost(RunWidgets widgets, const Messages &messages)
    : w_(widgets), messages_(messages) {}

WidgetHost::~WidgetHost() {
    setBusyCursor(false);
}

// Handles the pending events of the event loop, so the window repaints and reacts to input between
// engine steps.
void WidgetHost::yield() {
    QCoreApplication::processEvents();
}

void WidgetHost::setStatusLine1(const std::string &text) {
    w_.panel->status1()->setText(Text(text));
}

std::string WidgetHost::statusLine1() const {
    return FromQ(w_.panel->status1()->text());
}

void WidgetHost::setStatusLine2(const std::string &text) {
    w_.panel->status2()->setText(Text(text));
}

std::string WidgetHost::statusLine2() const {
    return FromQ(w_.panel->status2()->text());
}

void WidgetHost::setRunLog(const std::string &text) {
    w_.panel->file()->setText(Text(text));
    if (onRunLog)
        onRunLog(text);
}

void WidgetHost::showProgressPanel(bool visible) {
    w_.panel->setVisible(visible);
}

void WidgetHost::showProgressBar(bool visible) {
    w_.panel->bar()->setVisible(visible);
}

void WidgetHost::setProgressBar(int percent) {
    w_.panel->bar()->setValue(percent);
}

void WidgetHost::setDrawnBar(int percent) {
    w_.panel->drawnBar()->setPercent(percent);
}

void WidgetHost::setStartEnabled(bool enabled) {
    // Start and Cancel are kept in opposite states: while Start can be pressed, Cancel cannot.
    w_.start->setEnabled(enabled);
    w_.cancel->setEnabled(!enabled);
}

void WidgetHost::setRemoveOldEnabled(bool enabled) {
    w_.removeOld->setEnabled(enabled);
}

void WidgetHost::setBusyCursor(bool busy) {
    // Qt keeps a stack of override cursors. Skipping repeated calls keeps at most one pushed, so a
    // single restore removes it.
    if (busy == busyCursor_)
        return;
    busyCursor_ = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

OverwriteButton WidgetHost::askOverwrite(const std::string &path) {
    return messages_.dialogs().askOverwrite(w_.window, Text(path));
}

bool WidgetHost::confirmRemoval() {
    // Without a removalExamples callback the dialog shows an empty list.
    const QString examples = removalExamples ? removalExamples() : QString();
    const bool yes = messages_.dialogs().confirmRemoval(
        w_.window, examples, [this] { messages_.ShowHelpTopic(w_.window, kHelpRemoval); });
    if (yes && onRemovalConfirmed)
        onRemovalConfirmed();
    return yes;
}

void WidgetHost::showInfo(const std::string &text) {
    if (!quiet)
        messages_.ShowInfoBox(w_.window, Text(text));
}

void WidgetHost::showError(int number, const std::string &description) {
    messages_.ShowErrorBox(w_.window, number, Text(description));
}

void WidgetHost::showMessage(const std::string &title, const std::string &text, MessageIcon icon) {
    messages_.dialogs().message(w_.window, BoxIcon(icon), Text(title), Text(text));
}

// The thumbnail picture takes the rendered thumbnail at its own size.
void WidgetHost::showThumbnail(const RgbImage &thumbnail) {
    if (thumbnail.empty())
        return;
    // The QImage wraps the pixel buffer without copying, with rows of width*3 bytes (three bytes
    // per RGB pixel, no padding). QPixmap::fromImage converts it into the pixmap while the buffer
    // is still alive.
    const QImage image(thumbnail.pixels.data(), thumbnail.width, thumbnail.height,
                       thumbnail.width * 3, QImage::Format_RGB888);
    w_.thumbnail->setFixedSize(thumbnail.width, thumbnail.height);
    w_.thumbnail->setPixmap(QPixmap::fromImage(image));
}

} // namespace varave::ui
