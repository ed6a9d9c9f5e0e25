// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include <QWidget>

class Oculon;
class QLabel;

// The demo's form: one Oculon kept sized to the form, with a large canvas full of widgets.
class DemoForm : public QWidget {
    Q_OBJECT

  public:
    explicit DemoForm(QWidget *parent = nullptr);

    Oculon *oculon() const { return m_oculon; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void showPosition();

    Oculon *m_oculon = nullptr;
    QLabel *m_position = nullptr;
};
