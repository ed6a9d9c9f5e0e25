// Shows a mouse cursor for as long as the object lives, then restores the one that
// was in force before (the dialogs' "remember the pointer, show the arrow").
#pragma once

#include <QGuiApplication>

namespace varave::ui {

class CursorOverride {
  public:
    explicit CursorOverride(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }
    ~CursorOverride() { QGuiApplication::restoreOverrideCursor(); }
    CursorOverride(const CursorOverride &) = delete;
    CursorOverride &operator=(const CursorOverride &) = delete;
};

} // namespace varave::ui
