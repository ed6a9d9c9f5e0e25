/*
 * A modal prompt asking whether one existing file may be replaced, with five answer buttons. Each
 * button's click stores its OverwriteButton value in answer_ and then accepts the dialog. After
 * the dialog closes, the caller reads answer(), which stays Closed when the window was shut
 * without a button.
 */
#include "ui/OverwriteDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace varave::ui {

namespace {

// Caption i labels the button whose answer is OverwriteButton value i, because the loop below
// casts the index to the enum.
constexpr const char *kCaptions[5] = {"Yes", "Yes to All", "No", "No to All", "Cancel"};

} // namespace

OverwriteDialog::OverwriteDialog(const QString &path, QWidget *parent) : QDialog(parent) {
    setObjectName("frmOverWrite");
    setWindowTitle("Confirm File Overwrite...");
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *question = new QLabel("The follwing file already exists, do you want to overwrite it?");
    // An empty path shows the placeholder "# File" instead of an empty line.
    auto *file = new QLabel(path.isEmpty() ? QString("# File") : path);
    file->setObjectName("lblFile");
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file->setWordWrap(true);
    QFont bold = file->font();
    bold.setBold(true);
    file->setFont(bold);

    auto *text = new QVBoxLayout;
    text->addWidget(question);
    text->addWidget(file);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto *row = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = new QPushButton(kCaptions[i]);
        // With auto-default off on every button, a focused button does not take over Enter, so
        // Enter always answers No, which is set as default below.
        buttons_[i]->setAutoDefault(false);
        const auto which = static_cast<OverwriteButton>(i);
        connect(buttons_[i], &QPushButton::clicked, this, [this, which] { Answer(which); });
        row->addWidget(buttons_[i]);
    }
    buttons_[static_cast<int>(OverwriteButton::No)]->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(row);
    setMinimumWidth(520);
}

QPushButton *OverwriteDialog::button(OverwriteButton which) const {
    const int index = static_cast<int>(which);
    // Any value outside 0–4 gives null instead of indexing past the array.
    return index >= 0 && index < 5 ? buttons_[index] : nullptr;
}

void OverwriteDialog::Answer(OverwriteButton which) {
    // The answer is stored before accept() ends the dialog, so it is already set when the caller
    // reads it.
    answer_ = which;
    accept();
}

} // namespace varave::ui
