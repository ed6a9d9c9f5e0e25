// SPDX-License-Identifier: LGPL-3.0-or-later
// The component entry points: registry, class object and unload check.
#include "support.h"

#include "lunetta/component.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Points $XDG_CONFIG_HOME at a scratch folder for one test.
struct ScratchConfigHome {
    // The temporary folder is removed again when this helper is destroyed.
    QTemporaryDir dir;
    // Member initialisers run in declaration order before the constructor body. So the old value,
    // and whether it was set at all, are captured before the body replaces the variable.
    QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    bool hadPrevious = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    ScratchConfigHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    // Restoring distinguishes a variable that was unset from one that was set to an empty value.
    // An unset variable is removed again rather than left as empty.
    ~ScratchConfigHome() {
        if (hadPrevious)
            qputenv("XDG_CONFIG_HOME", previous);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
};

} // namespace

// The registry file must sit under the scratch XDG_CONFIG_HOME as lunetta/registry.ini.
// Registering writes the Class, Library and Version keys under the Lunetta.Oculon group and can be
// repeated. Unregistering removes only that group, and deletes the file once it is empty.
TEST(LunettaRegistry, RegisterRecordsClassAndLibraryAndUnregisterRemovesThem) {
    ScratchConfigHome home;
    const QString file = home.dir.filePath("lunetta/registry.ini");
    ASSERT_EQ(Lunetta::registryFilePath(), file);

    ASSERT_EQ(DllRegisterServer(), 0);
    {
        QSettings registry(file, QSettings::IniFormat);
        EXPECT_EQ(registry.value("Lunetta.Oculon/Class").toString(), "Oculon");
        const QFileInfo library(registry.value("Lunetta.Oculon/Library").toString());
        EXPECT_TRUE(library.isAbsolute());
        EXPECT_TRUE(library.exists());
        EXPECT_TRUE(library.fileName().startsWith("liblunetta.so"))
            << library.fileName().toStdString();
        EXPECT_EQ(registry.value("Lunetta.Oculon/Version").toString(), "1.0");
    }
    EXPECT_EQ(DllRegisterServer(), 0) << "registering twice is harmless";

    // Another component's record survives the unregistration.
    {
        QSettings registry(file, QSettings::IniFormat);
        registry.setValue("Other.Widget/Class", "Other");
    }
    EXPECT_EQ(DllUnregisterServer(), 0);
    {
        QSettings registry(file, QSettings::IniFormat);
        EXPECT_FALSE(registry.contains("Lunetta.Oculon/Class"));
        EXPECT_TRUE(registry.contains("Other.Widget/Class"));
        // The foreign group is removed here, so that after the next register and unregister the
        // file can end up empty and the deletion can be checked.
        registry.remove("Other.Widget");
    }
    EXPECT_EQ(DllRegisterServer(), 0);
    EXPECT_EQ(DllUnregisterServer(), 0);
    EXPECT_FALSE(QFileInfo::exists(file)) << "no empty registry is left behind";
    EXPECT_EQ(DllUnregisterServer(), 0) << "unregistering what is not there succeeds";
}

// A plain file named lunetta occupies the path where the registry folder must be created.
// Registration has to fail with 75 instead of succeeding.
TEST(LunettaRegistry, RegisterReportsAFolderThatCannotBeMade) {
    ScratchConfigHome home;
    QFile blocker(home.dir.filePath("lunetta"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_EQ(DllRegisterServer(), 75);
}

TEST(LunettaClassObject, RejectsUnknownClassesAndMissingOutputs) {
    // The pointer starts non-null, so the test can see that a failed lookup clears the output.
    void *object = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(DllGetClassObject("Lunetta.Nothing", &object), 5);
    EXPECT_EQ(object, nullptr);
    // A null class id and a null output pointer are both rejected with 5, just like an unknown
    // class.
    EXPECT_EQ(DllGetClassObject(nullptr, &object), 5);
    EXPECT_EQ(DllGetClassObject(Lunetta::OculonClassId, nullptr), 5);
}

// DllCanUnloadNow answers 1 only while no class-object reference, instance or server lock is
// alive. The steps take a reference, make an instance, lock and release, then drop the instance
// and the lock one at a time, and check the answer after each step.
TEST(LunettaClassObject, MakesOculonsAndTheLibraryUnloadsOnlyWhenNothingIsAlive) {
    ASSERT_EQ(DllCanUnloadNow(), 1);
    void *object = nullptr;
    ASSERT_EQ(DllGetClassObject(Lunetta::OculonClassId, &object), 0);
    auto *factory = static_cast<Lunetta::ClassFactory *>(object);
    EXPECT_EQ(DllCanUnloadNow(), 0) << "a class-object reference is held";

    QWidget form;
    Oculon *made = factory->CreateInstance(&form);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentWidget(), &form);
    factory->LockServer(true);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), 0) << "an instance and a lock are alive";

    delete made;
    EXPECT_EQ(DllCanUnloadNow(), 0) << "the lock is still held";
    factory->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), 1);

    // After an extra unlock, one lock is still enough to block unloading, and one unlock is enough
    // to allow it again. This shows the count stayed at zero.
    factory->LockServer(false); // an unbalanced unlock never goes below zero
    factory->LockServer(true);
    EXPECT_EQ(DllCanUnloadNow(), 0);
    factory->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), 1);
}
