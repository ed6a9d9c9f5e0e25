// SPDX-License-Identifier: LGPL-3.0-or-later
#include "support.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The same checks run once on a never-shown host and once after the first show. Either way
// AboutBox must open a modal window of its own with the expected title, labels and Ok button, and
// must return only after Ok has closed it.
TEST(OculonAboutBox, ShowsNameAndVersionModallyAndClosesWithOkBeforeAndAfterTheFirstShow) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "after the first show" : "before the first show");
        HostForm host;
        if (shown)
            host.show();
        QString title, version, kind, button;
        bool modal = false;
        bool window = false;
        // This inspection runs inside the box's own modal loop. It records what the box shows and
        // then clicks Ok, which ends the wait in AboutBox.
        auto look = [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box) {
                ADD_FAILURE() << "no modal box";
                return;
            }
            modal = box->isModal();
            window = box->isWindow() && box->isVisible();
            title = box->windowTitle();
            version = box->findChild<QLabel *>("lblVersion")->text();
            kind = box->findChild<QLabel *>("lblKind")->text();
            auto *ok = box->findChild<QPushButton *>("cmdOk");
            button = ok->text();
            ok->click();
        };
        // Looked at from the box's own loop, after everything posted while it opened.
        QTimer::singleShot(0, [&] { QMetaObject::invokeMethod(qApp, look, Qt::QueuedConnection); });
        host.oculon->AboutBox(); // returns once Ok closed the box
        EXPECT_TRUE(modal);
        EXPECT_TRUE(window) << "the box is a window of its own";
        EXPECT_EQ(title, "About Oculon");
        EXPECT_EQ(version, "1.0");
        EXPECT_EQ(kind, "ActiveX Control");
        EXPECT_EQ(button, "Ok");
        // Once AboutBox has returned, no modal widget may be left open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
