// SPDX-License-Identifier: LGPL-3.0-or-later
// The Qt Designer plugin, loaded the way Designer loads it.
#include "support.h"

#include <QPluginLoader>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

TEST(OculonDesignerPlugin, OffersAContainerWithDescriptionsAndMakesOculons) {
    // The plugin path comes from the LUNETTA_DESIGNER_PLUGIN macro. The plugin is loaded and cast
    // through QDesignerCustomWidgetInterface, as Designer itself does.
    QPluginLoader loader(QStringLiteral(LUNETTA_DESIGNER_PLUGIN));
    QObject *instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(instance);
    ASSERT_NE(plugin, nullptr);

    EXPECT_EQ(plugin->name(), "Oculon");
    EXPECT_TRUE(plugin->isContainer());
    EXPECT_EQ(plugin->includeFile(), "lunetta/oculon.h");
    EXPECT_EQ(plugin->toolTip(),
              "Provides a scrollable canvas upon which any other controls may be placed");

    // The widget XML is scanned for every tooltip element, collecting its name attribute. The
    // parser's error state is checked only after the whole document has been read, so malformed
    // XML fails even if some names were collected.
    const QString xml = plugin->domXml();
    QXmlStreamReader reader(xml);
    QStringList named;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("tooltip"))
            named << reader.attributes().value("name").toString();
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(named.contains("CanvasLeft"));
    EXPECT_TRUE(named.contains("SnapToForm"));
    EXPECT_FALSE(named.contains("CanvasWidth")) << "CanvasWidth has no description";

    QWidget parent;
    // The widget is created under a plain QWidget rather than a form window, so it must report
    // that it is not in design time.
    QWidget *widget = plugin->createWidget(&parent);
    auto *oculon = qobject_cast<Oculon *>(widget);
    ASSERT_NE(oculon, nullptr);
    EXPECT_FALSE(oculon->isDesignTime()) << "outside a form window the control runs";
}
