// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include <QDialog>

// The control's about box: its name, kind and the library's version.
class FrmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit FrmAbout(QWidget *parent = nullptr);

    // The library's major and minor version, as the about box shows it ("1.0").
    static QString versionText();
};
