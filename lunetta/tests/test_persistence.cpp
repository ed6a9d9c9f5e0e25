// SPDX-License-Identifier: LGPL-3.0-or-later
// Saving and loading the eleven properties through a property bag.
#include "support.h"

#include "lunetta/color.h"

#include <QSettings>
#include <QTemporaryDir>

namespace {

// Sets all eleven properties to values that differ from the defaults an empty-bag load gives, so a
// save or load that drops or swaps any one of them shows up in a comparison.
void configure(Oculon &o) {
    o.setAutoRedraw(true);
    o.setBackColor(0x00336699);
    o.setBorderStyle(0);
    o.setScrollBars(1);
    o.setCanvasHeight(7000);
    o.setCanvasLeft(-120);
    o.setCanvasTop(-45);
    o.setCanvasWidth(9000);
    o.setEnabledProperty(false);
    o.setMousePointer(Oculon::PointerCross);
    o.setSnapToForm(true);
}

// Collects the eleven values in save order. The casts turn enum-typed and unsigned getters into
// plain int and quint32, so two snapshots compare entry by entry as QVariants.
QVariantList snapshot(const Oculon &o) {
    return {o.AutoRedraw(),   quint32(o.BackColor()), int(o.BorderStyle()), int(o.ScrollBars()),
            o.CanvasHeight(), o.CanvasLeft(),         o.CanvasTop(),        o.CanvasWidth(),
            o.Enabled(),      int(o.MousePointer()),  o.SnapToForm()};
}

} // namespace

TEST(OculonPersistence, WritesAllElevenPropertiesInOrder) {
    Oculon o;
    configure(o);
    RecordingBag bag;
    o.WriteProperties(bag);

    // RecordingBag keeps each key in the order it was written, so this checks both that all eleven
    // keys are written and their order.
    EXPECT_EQ(bag.writes, savedKeysInOrder());
    EXPECT_EQ(bag.values["AutoRedraw"], true);
    // BackColor() is unsigned, but the bag receives a signed Int with the same bits. 0x00336699
    // fits in 31 bits, so the number itself is unchanged.
    EXPECT_EQ(bag.values["BackColor"].typeId(), QMetaType::Int);
    EXPECT_EQ(bag.values["BackColor"].toInt(), 0x00336699);
    EXPECT_EQ(bag.values["BorderStyle"], 0);
    EXPECT_EQ(bag.values["ScrollBars"], 1);
    EXPECT_EQ(bag.values["CanvasHeight"], 7000);
    EXPECT_EQ(bag.values["CanvasLeft"], -120);
    EXPECT_EQ(bag.values["CanvasTop"], -45);
    EXPECT_EQ(bag.values["CanvasWidth"], 9000);
    EXPECT_EQ(bag.values["Enabled"], false);
    EXPECT_EQ(bag.values["MousePointer"], 3);
    EXPECT_EQ(bag.values["SnapToForm"], true);

    // Every key is written each time, defaults included.
    Oculon fresh;
    RecordingBag freshBag;
    fresh.WriteProperties(freshBag);
    EXPECT_EQ(freshBag.writes, savedKeysInOrder());
    // Colours are saved as signed 32-bit values: the button face is -2147483633.
    EXPECT_EQ(freshBag.values["BackColor"].typeId(), QMetaType::Int);
    EXPECT_EQ(freshBag.values["BackColor"].toInt(), -2147483633);
    // A control never shown writes -1 for its canvas size, which a later load turns back into a
    // canvas of the control's size.
    EXPECT_EQ(freshBag.values["CanvasWidth"], -1);
}

TEST(OculonPersistence, LoadReadsInOrderAndMissingKeysGiveTheDefaults) {
    Oculon o;
    configure(o); // whatever the control held before is replaced
    RecordingBag empty;
    ChangeLog log(&o);
    // An empty bag answers every read as missing, so every property falls back to its default and
    // each value configure() set is replaced.
    o.ReadProperties(empty);

    // The bag also logs reads, and the load must ask for the keys in the same order the save wrote
    // them.
    EXPECT_EQ(empty.reads, savedKeysInOrder());
    EXPECT_FALSE(o.AutoRedraw());
    EXPECT_EQ(o.BackColor(), Lunetta::ButtonFaceColor);
    EXPECT_EQ(o.BorderStyle(), Oculon::BorderFixedSingle);
    EXPECT_EQ(o.ScrollBars(), Oculon::ScrollBoth);
    EXPECT_EQ(o.CanvasHeight(), -1);
    EXPECT_EQ(o.CanvasLeft(), 0);
    EXPECT_EQ(o.CanvasTop(), 0);
    EXPECT_EQ(o.CanvasWidth(), -1);
    EXPECT_TRUE(o.Enabled());
    EXPECT_EQ(o.MousePointer(), Oculon::PointerDefault);
    EXPECT_FALSE(o.SnapToForm());
    // The load starts from zeroed fields: only the setters whose value differs from zero
    // (or that always notify) report a change.
    EXPECT_EQ(log.names, (QStringList{"BackColor", "BorderStyle", "ScrollBars"}));
}

TEST(OculonPersistence, RoundTripThroughASettingsFileRestoresEveryProperty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("form.ini");
    Oculon saved;
    configure(saved);
    {
        QSettings settings(file, QSettings::IniFormat);
        Lunetta::SettingsPropertyBag bag(settings, "oclMain");
        saved.WriteProperties(bag);
        // Sync runs inside the inner scope, so the first QSettings is flushed and destroyed before
        // a second one opens the same file.
        bag.Sync();
    }
    QSettings settings(file, QSettings::IniFormat);
    // The bag's second argument becomes an INI group, so every key sits under one group named
    // after the control.
    ASSERT_EQ(settings.childGroups(), QStringList{"oclMain"});
    Lunetta::SettingsPropertyBag bag(settings, "oclMain");
    Oculon loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(snapshot(loaded), snapshot(saved));
    // The INI text holds the colour in decimal: 0x00336699 is 51*65536 + 102*256 + 153 = 3368601.
    EXPECT_EQ(settings.value("oclMain/BackColor").toString(), "3368601");
}

TEST(OculonPersistence, SystemColoursReadBackSignedOrUnsigned) {
    // All four forms carry the same 32 bits, since 2^32 - 2147483633 = 2147483663 = 0x8000000F. As
    // text or as a number, signed or unsigned, each must load as the button face colour.
    for (const QVariant &saved : {QVariant(QString("-2147483633")), QVariant(QString("2147483663")),
                                  QVariant(qint32(-2147483633)), QVariant(quint32(0x8000000Fu))}) {
        SCOPED_TRACE(saved.toString().toStdString());
        RecordingBag bag;
        bag.values["BackColor"] = saved;
        Oculon o;
        o.ReadProperties(bag);
        EXPECT_EQ(o.BackColor(), Lunetta::ButtonFaceColor);
    }
}

TEST(OculonPersistence, NumbersThatAreNotIntegersAreRoundedHalfToEven) {
    const struct {
        QVariant saved;
        int canvasWidth;
    } cases[] = {
        {7000.5, 7000},
        {7001.5, 7002},
        {QString("7000.5"), 7000},
        {QString(" 6999.4 "), 6999},
        {float(8000.5f), 8000},
        {QString("1e4"), 10000},
    };
    // 7000.5 and 7001.5 show that ties go to the even neighbour. Text is trimmed and parsed as a
    // number, so " 6999.4 " gives 6999 and "1e4" gives 10000.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved.toString().toStdString());
        RecordingBag bag;
        bag.values["CanvasWidth"] = c.saved;
        // Whole doubles must still load into integer and boolean properties: 0.0 gives BorderNone
        // and a false Enabled.
        bag.values["BorderStyle"] = 0.0; // a JSON-backed bag holds every number as a double
        bag.values["Enabled"] = 0.0;
        Oculon o;
        o.ReadProperties(bag);
        EXPECT_EQ(o.CanvasWidth(), c.canvasWidth);
        EXPECT_EQ(o.BorderStyle(), Oculon::BorderNone);
        EXPECT_FALSE(o.Enabled());
    }
}

TEST(OculonPersistence, ANeverShownControlLoadsBackWithACanvasOfItsSize) {
    RecordingBag bag;
    // A temporary control that is never shown writes its canvas size as -1.
    Oculon().WriteProperties(bag); // CanvasWidth and CanvasHeight are saved as -1
    HostForm host;
    host.oculon->ReadProperties(bag);
    host.show();
    // Both -1 sizes are resolved only at the first show, into the control's own size in twips,
    // with the canvas box placed at the origin.
    EXPECT_EQ(host.oculon->CanvasWidth(), 4800);
    EXPECT_EQ(host.oculon->CanvasHeight(), 3600);
    EXPECT_EQ(host.oculon->CanvasBox()->twipGeometry(), (Lunetta::TwipRect{0, 0, 4800, 3600}));
}

TEST(OculonPersistence, LoadedOffsetsAndSizesAreAppliedAtTheFirstShow) {
    RecordingBag bag;
    bag.values = {{"CanvasWidth", 10000}, {"CanvasHeight", 8000}, {"CanvasLeft", -900},
                  {"CanvasTop", -300},    {"Enabled", false},     {"ScrollBars", 0}};
    HostForm host;
    host.oculon->ReadProperties(bag);
    // Enabled and ScrollBars reach the widgets at load time, before any show. The negative offsets
    // wait for the show and then read back as the scroll positions 900 and 300.
    EXPECT_FALSE(host.oculon->isEnabled()) << "the surface follows the loaded value";
    EXPECT_FALSE(host.oculon->Enabled());
    EXPECT_TRUE(hScroll(*host.oculon)->isHidden());
    EXPECT_TRUE(vScroll(*host.oculon)->isHidden());
    EXPECT_TRUE(corner(*host.oculon)->isHidden());
    host.show();
    EXPECT_EQ(host.oculon->OculonLeft(), 900);
    EXPECT_EQ(host.oculon->OculonTop(), 300);
    EXPECT_FALSE(host.oculon->isEnabled());
}

struct BadValue {
    const char *key;
    QVariant value;
    int number;
};

// Each case puts one bad key in an otherwise empty bag. Since the snapshot and the change log stay
// unchanged, a failed load applies nothing, not even the defaults for the missing keys.
TEST(OculonPersistence, BadSavedValuesRaiseAnErrorAndLeaveTheControlUntouched) {
    const BadValue cases[] = {
        {"BorderStyle", QString("abc"), 13},
        {"Enabled", QString("maybe"), 13},
        {"MousePointer", QString("70000"), 6},
        {"CanvasWidth", QString("99999999999"), 6},
        {"BackColor", QString("4294967296"), 6},
        {"BorderStyle", 2, 380},
        {"CanvasWidth", 1e300, 6},
        {"CanvasLeft", QString("nan"), 13},
        {"BorderStyle", 2.4, 380},
        {"CanvasTop", QString("7.5x"), 13},
    };
    for (const BadValue &c : cases) {
        SCOPED_TRACE(c.key);
        Oculon o;
        configure(o);
        const QVariantList before = snapshot(o);
        RecordingBag bag;
        bag.values[c.key] = c.value;
        ChangeLog log(&o);
        // Text that is not a number raises 13, and numbers too large for the property, including
        // 1e300 and a colour one past 32 bits, raise 6. A BorderStyle outside its two values,
        // whole or not, raises 380.
        EXPECT_EQ(errorNumberOf([&] { o.ReadProperties(bag); }), c.number);
        EXPECT_EQ(snapshot(o), before);
        EXPECT_TRUE(log.names.isEmpty());
    }
}

TEST(OculonPersistence, LoadingAfterTheFirstShowIsRefused) {
    HostForm host;
    host.show();
    RecordingBag bag;
    // Even an empty bag is refused once the control has been shown: ReadProperties raises 5.
    EXPECT_EQ(errorNumberOf([&] { host.oculon->ReadProperties(bag); }), 5);
}

TEST(OculonPersistence, SyncReportsAStoreThatCannotBeWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file named blocker occupies the path the INI file needs as its directory, so the
    // settings can never be written.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings settings(dir.filePath("blocker/form.ini"), QSettings::IniFormat);
    Lunetta::SettingsPropertyBag bag(settings);
    Oculon o;
    o.WriteProperties(bag);
    // WriteProperties raises nothing here; the failure surfaces only when Sync flushes the store,
    // as error 75.
    EXPECT_EQ(errorNumberOf([&] { bag.Sync(); }), 75);
}
