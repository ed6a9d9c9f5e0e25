// Lunetta — a scrollable canvas widget for Qt 6.
// SPDX-License-Identifier: LGPL-3.0-or-later
//
// The library's component entry points, for hosts that find controls through a per-user
// registry and load the library at run time (dlopen + dlsym).
#pragma once

#include "lunetta/lunetta_global.h"

#include <QString>

class Oculon;
class QWidget;

namespace Lunetta {

// The class identifier under which Oculon is registered and handed out.
constexpr const char *OculonClassId = "Lunetta.Oculon";

// The class object handed out by DllGetClassObject: it makes Oculon instances. Each
// handed-out reference is given back with Release(); LockServer(true) keeps the library
// loaded until a matching LockServer(false).
class ClassFactory {
  public:
    virtual Oculon *CreateInstance(QWidget *parent) = 0;
    virtual void LockServer(bool lock) = 0;
    virtual void AddRef() = 0;
    virtual void Release() = 0;

  protected:
    virtual ~ClassFactory() = default;
};

// The registry file: $XDG_CONFIG_HOME/lunetta/registry.ini (~/.config when unset).
LUNETTA_EXPORT QString registryFilePath();

} // namespace Lunetta

extern "C" {
// Results: 0 success; otherwise an error number (5 "Invalid procedure call or argument",
// 75 "Path/File access error").

// Records the class identifier, class name, library path and version in the registry.
LUNETTA_EXPORT int DllRegisterServer(void);
// Removes the record again (success when there was none).
LUNETTA_EXPORT int DllUnregisterServer(void);
// Hands out the class object for `classId` (Lunetta::OculonClassId) with one reference.
LUNETTA_EXPORT int DllGetClassObject(const char *classId, void **classObject);
// 1 when no Oculon instance, no class-object reference and no server lock is alive, so the
// library may be unloaded; 0 otherwise.
LUNETTA_EXPORT int DllCanUnloadNow(void);
}
