// SPDX-License-Identifier: LGPL-3.0-or-later
// The component entry points: registration in the per-user registry, the class object and
// the unload check.
#include "lunetta/component.h"

#include "frmabout.h"
#include "instances.h"
#include "lunetta/oculon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <atomic>
#include <cstring>
#include <dlfcn.h>

namespace {

// Status codes returned by the exported entry points; 5 and 75 use the same numbers as
// Lunetta::Error's invalid argument and path/file access errors.
constexpr int Success = 0;
constexpr int InvalidArgument = 5;
constexpr int FileAccessError = 75;

// The three counts DllCanUnloadNow reads: the library may unload only when all of them are zero.
std::atomic<int> liveInstances{0};
std::atomic<int> serverLocks{0};
std::atomic<int> factoryReferences{0};

class OculonFactory final : public Lunetta::ClassFactory {
  public:
    Oculon *CreateInstance(QWidget *parent) override { return new Oculon(parent); }
    void LockServer(bool lock) override {
        if (lock) {
            ++serverLocks;
            return;
        }
        // An unlock with no matching lock leaves the count at zero. On failure,
        // compare_exchange_weak reloads `locks`, so the loop retries until the decrement succeeds
        // or the count is zero.
        int locks = serverLocks.load();
        while (locks > 0 && !serverLocks.compare_exchange_weak(locks, locks - 1)) {
        }
    }
    void AddRef() override { ++factoryReferences; }
    void Release() override {
        // As in LockServer: a Release with no matching AddRef never takes the count below zero.
        int refs = factoryReferences.load();
        while (refs > 0 && !factoryReferences.compare_exchange_weak(refs, refs - 1)) {
        }
    }
};

// One static factory for the whole library; DllGetClassObject hands out its address, so references
// are only counted and nothing is deleted.
OculonFactory theFactory;

QString libraryPath() {
    // Asks dladdr which loaded file holds DllRegisterServer's code. The result is empty when it
    // cannot be resolved, and DllRegisterServer then fails with 75.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&DllRegisterServer), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

QString registryGroup() {
    // Each class is registered under a group named by its class id string.
    return QLatin1String(Lunetta::OculonClassId);
}

} // namespace

namespace Lunetta {

QString registryFilePath() {
    // The registry is a per-user INI file under the platform's generic config directory.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/lunetta/registry.ini");
}

namespace detail {
void noteInstanceCreated() {
    ++liveInstances;
}
void noteInstanceDestroyed() {
    --liveInstances;
}
} // namespace detail

} // namespace Lunetta

extern "C" {

int DllRegisterServer(void) {
    const QString path = Lunetta::registryFilePath();
    const QString library = libraryPath();
    // The directory is created first, because QSettings does not write into a missing directory.
    if (library.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return FileAccessError;
    QSettings registry(path, QSettings::IniFormat);
    registry.beginGroup(registryGroup());
    registry.setValue(QStringLiteral("Class"), QStringLiteral("Oculon"));
    registry.setValue(QStringLiteral("Library"), library);
    registry.setValue(QStringLiteral("Version"), FrmAbout::versionText());
    registry.setValue(QStringLiteral("Description"), Oculon::description("Description"));
    registry.endGroup();
    // Syncing before reading status makes the result tell whether the file was actually written.
    registry.sync();
    return registry.status() == QSettings::NoError ? Success : FileAccessError;
}

int DllUnregisterServer(void) {
    const QString path = Lunetta::registryFilePath();
    // No file means nothing is registered, so unregistering counts as success.
    if (!QFileInfo::exists(path))
        return Success;
    {
        QSettings registry(path, QSettings::IniFormat);
        registry.remove(registryGroup());
        registry.sync();
        if (registry.status() != QSettings::NoError)
            return FileAccessError;
        // Keys of other classes remain, so the file stays. The inner block ends before the file is
        // removed, so this QSettings cannot write it back when it is destroyed.
        if (!registry.allKeys().isEmpty())
            return Success;
    }
    // Nothing else is registered: leave no empty file behind.
    return QFile::remove(path) ? Success : FileAccessError;
}

int DllGetClassObject(const char *classId, void **classObject) {
    if (!classObject)
        return InvalidArgument;
    *classObject = nullptr;
    if (!classId || std::strcmp(classId, Lunetta::OculonClassId) != 0)
        return InvalidArgument;
    // Each successful call adds a factory reference that the caller must Release before
    // DllCanUnloadNow can return 1.
    theFactory.AddRef();
    *classObject = static_cast<Lunetta::ClassFactory *>(&theFactory);
    return Success;
}

int DllCanUnloadNow(void) {
    // Returns 1 when the library can be unloaded and 0 otherwise.
    return liveInstances.load() == 0 && serverLocks.load() == 0 && factoryReferences.load() == 0
               ? 1
               : 0;
}

} // extern "C"
