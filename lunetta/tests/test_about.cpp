// SPDX-License-Identifier: LGPL-3.0-or-later
#include "support.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

TEST(OculonAboutBox, ShowsNameAndVersionModallyAndClosesWithOk) {
    HostForm host;
    host.show();
    QString title, version, kind, button;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        modal = box->isModal();
        title = box->windowTitle();
        version = box->findChild<QLabel *>("lblVersion")->text();
        kind = box->findChild<QLabel *>("lblKind")->text();
        auto *ok = box->findChild<QPushButton *>("cmdOk");
        button = ok->text();
        ok->click();
    });
    host.oculon->AboutBox(); // returns once Ok closed the box
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, "About Oculon");
    EXPECT_EQ(version, "1.0");
    EXPECT_EQ(kind, "ActiveX Control");
    EXPECT_EQ(button, "Ok");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
