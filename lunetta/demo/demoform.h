// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointF>

class Oculon;
class QLabel;

// The demo's form: one Oculon kept sized to the form's client area, with a large canvas
// full of widgets, and a status bar that says where the viewport and the pointer are.
class DemoForm : public QMainWindow {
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
    QPointF m_pointer;         // the last hover position, twips on the control's surface
    bool m_hasPointer = false; // whether the pointer has moved over the control yet
};
