// SPDX-License-Identifier: LGPL-3.0-or-later
#include "oculonplugin.h"

#include "lunetta/oculon.h"
#include "lunetta/twips.h"

#include <QMetaClassInfo>
#include <QPainter>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

OculonPlugin::OculonPlugin(QObject *parent) : QObject(parent) {}

QString OculonPlugin::name() const {
    return QStringLiteral("Oculon");
}

QString OculonPlugin::group() const {
    return QStringLiteral("Lunetta");
}

QString OculonPlugin::toolTip() const {
    // The tool tip and the What's This text both use the class-info "Description" entry.
    return Oculon::description("Description");
}

QString OculonPlugin::whatsThis() const {
    return Oculon::description("Description");
}

QString OculonPlugin::includeFile() const {
    return QStringLiteral("lunetta/oculon.h");
}

// Draws a 15 by 15 square with a 4-pixel bar to its right and another beneath it, inside a 22 by
// 22 transparent pixmap.
QIcon OculonPlugin::icon() const {
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(40, 70, 120));
    p.setBrush(QColor(200, 220, 245));
    p.drawRect(1, 1, 15, 15);
    p.setBrush(QColor(150, 160, 175));
    p.drawRect(17, 1, 4, 15);
    p.drawRect(1, 17, 15, 4);
    return QIcon(pixmap);
}

// Returning true makes Designer drop widgets inside the control as its children.
bool OculonPlugin::isContainer() const {
    return true;
}

QWidget *OculonPlugin::createWidget(QWidget *parent) {
    auto *oculon = new Oculon(parent);
    // On a form being edited (and in the parentless instances Designer makes to learn the
    // default property values) the control stays a plain container; in a preview it runs.
    oculon->setDesignTime(!parent || QDesignerFormWindowInterface::findFormWindow(parent));
    // m_core is null until initialize runs, and a preview instance is not in design mode. In both
    // cases the hookup is skipped.
    if (oculon->isDesignTime() && m_core) {
        // A colour picked for BackQColor is saved as the 32-bit BackColor. The marks are
        // moved once Designer has finished its own bookkeeping for the edit.
        connect(oculon, &Oculon::propertyChanged, oculon, [this, oculon](const QString &name) {
            // The queued call runs only after control returns to the event loop, which is after
            // Designer's handling of the current edit.
            if (name == QLatin1String("BackColor"))
                QMetaObject::invokeMethod(
                    oculon, [this, oculon] { saveBackColorInForm(oculon); }, Qt::QueuedConnection);
        });
    }
    return oculon;
}

// BackQColor is not stored, so a change recorded against it would not be written to the form. This
// moves the changed mark onto BackColor. It returns early if there is no sheet, if either property
// is missing, or if the picker is not marked changed.
void OculonPlugin::saveBackColorInForm(QWidget *oculon) {
    auto *sheet =
        qt_extension<QDesignerPropertySheetExtension *>(m_core->extensionManager(), oculon);
    if (!sheet)
        return;
    const int picker = sheet->indexOf(QStringLiteral("BackQColor"));
    const int value = sheet->indexOf(QStringLiteral("BackColor"));
    if (picker < 0 || value < 0 || !sheet->isChanged(picker))
        return;
    sheet->setChanged(picker, false);
    sheet->setChanged(value, true);
    QDesignerPropertyEditorInterface *editor = m_core->propertyEditor();
    // Setting the same object again refreshes the editor so it shows the new marks.
    if (editor && editor->object() == oculon)
        editor->setObject(oculon); // shows BackColor as changed
}

bool OculonPlugin::isInitialized() const {
    return m_initialized;
}

// Must run before createWidget for design-time instances to get the BackColor hookup.
void OculonPlugin::initialize(QDesignerFormEditorInterface *core) {
    m_core = core;
    m_initialized = true;
}

QString OculonPlugin::domXml() const {
    QString tooltips;
    const QMetaObject &meta = Oculon::staticMetaObject;
    // Starting at propertyOffset covers only the properties Oculon declares, not those of QFrame.
    // Any property whose description is empty gets no tooltip element.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QString description = Oculon::description(meta.property(i).name());
        if (!description.isEmpty())
            tooltips +=
                QStringLiteral("   <tooltip name=\"%1\">%2</tooltip>\n")
                    .arg(QLatin1String(meta.property(i).name()), description.toHtmlEscaped());
    }
    // The container flag agrees with isContainer(). The default geometry converts the new-control
    // size to pixels: 4800 and 3600 twips become 320 by 240 at 15 twips to a pixel.
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"Oculon\" name=\"oculon\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>%1</width><height>%2</height></rect>\n"
                          "  </property>\n"
                          " </widget>\n"
                          " <customwidgets>\n"
                          "  <customwidget>\n"
                          "   <class>Oculon</class>\n"
                          "   <extends>QFrame</extends>\n"
                          "   <header>lunetta/oculon.h</header>\n"
                          "   <container>1</container>\n"
                          "   <propertyspecifications>\n%3"
                          "   </propertyspecifications>\n"
                          "  </customwidget>\n"
                          " </customwidgets>\n"
                          "</ui>\n")
        .arg(Lunetta::pixelsFromTwips(Oculon::NewWidth))
        .arg(Lunetta::pixelsFromTwips(Oculon::NewHeight))
        .arg(tooltips);
}
