/*
 * A non-modal wait window whose lifetime sets the cursor. The constructor sets the
 * application-wide wait cursor and the destructor restores it, so the object should live exactly
 * as long as the work. Cancel runs the callback and then closes the window; closing it does not
 * restore the cursor.
 */
#include "ui/ProcessingDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varave::ui {

ProcessingDialog::ProcessingDialog(std::function<void()> onCancel, QWidget *parent)
    : QDialog(parent), onCancel_(std::move(onCancel)) {
    setObjectName("frmProcessing");
    setWindowTitle("Processing...");
    setModal(false);
    auto *text = new QLabel("Please wait, we are running your request.");
    cancel_ = new QPushButton("Cancel");
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // A null callback is allowed; Cancel then only closes the window.
        if (onCancel_)
            onCancel_();
        close();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

ProcessingDialog::~ProcessingDialog() {
    QGuiApplication::restoreOverrideCursor();
    // Handles pending events so the restored cursor shows at once, before the caller's code
    // continues.
    QCoreApplication::processEvents();
}

} // namespace varave::ui
