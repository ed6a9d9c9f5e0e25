// Lunetta — a scrollable canvas widget for Qt 6.
// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "lunetta/lunetta_global.h"
#include "lunetta/picturebox.h"
#include "lunetta/twips.h"

#include <QFrame>
#include <QPointer>

class QScrollBar;
class QTimer;

namespace Lunetta {
class PropertyBag;
}

// A container whose inner area is a viewport onto a larger canvas. Widgets placed inside
// the control before it is first shown are moved onto the canvas; the scroll bars move the
// canvas inside the viewport. Lengths and positions are twips (15 to a pixel).
//
// Setters of the saved properties emit propertyChanged(name). Failures raised to the
// caller are Lunetta::Error exceptions carrying a number and a description.
class LUNETTA_EXPORT Oculon : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("Description",
                "Provides a scrollable canvas upon which any other controls may be placed")

    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    // BackColor as a QColor, for colour pickers such as Qt Designer's: it shows the colour
    // the value stands for and sets a plain colour. Forms keep the 32-bit BackColor.
    Q_PROPERTY(QColor BackQColor READ BackQColor WRITE setBackQColor STORED false)
    Q_PROPERTY(BorderStyleValue BorderStyle READ BorderStyle WRITE writeBorderStyle)
    Q_PROPERTY(int CanvasHeight READ CanvasHeight WRITE writeCanvasHeight)
    Q_PROPERTY(int CanvasLeft READ CanvasLeft WRITE writeCanvasLeft)
    Q_PROPERTY(int CanvasTop READ CanvasTop WRITE writeCanvasTop)
    Q_PROPERTY(int CanvasWidth READ CanvasWidth WRITE writeCanvasWidth)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
    Q_PROPERTY(MousePointerShape MousePointer READ MousePointer WRITE writeMousePointer)
    Q_PROPERTY(ScrollBarsMode ScrollBars READ ScrollBars WRITE setScrollBars)
    Q_PROPERTY(bool SnapToForm READ SnapToForm WRITE setSnapToForm)
    Q_PROPERTY(int Index READ Index WRITE setIndex)
    Q_PROPERTY(QVariant OculonHeight READ oculonHeightValue DESIGNABLE false STORED false)
    Q_PROPERTY(QVariant OculonWidth READ oculonWidthValue DESIGNABLE false STORED false)
    Q_PROPERTY(QVariant OculonLeft READ oculonLeftValue DESIGNABLE false STORED false)
    Q_PROPERTY(QVariant OculonTop READ oculonTopValue DESIGNABLE false STORED false)

    // What developers are shown for each member (read with Oculon::description()).
    Q_CLASSINFO("AutoRedraw",
                "Returns/sets the output from a graphics method to a persistent bitmap.")
    Q_CLASSINFO("BackColor",
                "Returns/sets the background color used to display text and graphics in an "
                "object.")
    Q_CLASSINFO("BorderStyle", "Returns/sets the border style for an object.")
    Q_CLASSINFO("CanvasHeight", "Returns/sets the height of the oculon's canvas area.")
    Q_CLASSINFO("CanvasLeft", "Returns/sets the distance between the internal left edge of the "
                              "oculon's canvas and the left edge of the oculon.")
    Q_CLASSINFO("CanvasTop", "Returns/sets the distance between the internal top edge of the "
                             "oculon's canvas and the top edge of the oculon.")
    Q_CLASSINFO("Enabled", "Returns/sets a value that determines whether an object can respond "
                           "to user-generated events.")
    Q_CLASSINFO("MousePointer",
                "Returns/sets the type of mouse pointer displayed when over part of an object.")
    Q_CLASSINFO("ScrollBars", "Returns/sets a value indicating whether an object has vertical "
                              "or horizontal scroll bars.")
    Q_CLASSINFO("SnapToForm",
                "Determines whether a control is automatically resized when its containing "
                "form is resized.  Has no effect if the control's container is not a form or "
                "if the control's Align property is not set to 0 - None.")
    Q_CLASSINFO("OculonHeight",
                "Returns the current height of the oculon.  OculonHeight and OculonWidth values "
                "indicate the size of the visible canvas area, or the \"internal\" dimensions.  "
                "These values are different from the Oculon control's Height and Width "
                "properties.")
    Q_CLASSINFO("OculonWidth",
                "Returns the current width of the oculon.   OculonHeight and OculonWidth values "
                "indicate the size of the visible canvas area, or the \"internal\" dimensions.  "
                "These values are different from the Oculon control's Height and Width "
                "properties.")
    Q_CLASSINFO("OculonLeft", "Returns an integer indicating the left position of the oculon "
                              "relative to the oculon's canvas.")
    Q_CLASSINFO("OculonTop", "Returns an integer indicating the top position of the oculon "
                             "relative to the oculon's canvas.")
    Q_CLASSINFO("IsVisible", "Returns a boolean value indicating if the canvas point X,Y is "
                             "visible in the oculon.")
    Q_CLASSINFO("HScrollChange", "Occurs when the contents of a control have changed.")
    Q_CLASSINFO("HScrollScroll", "Occurs when you reposition the scroll box on the scroll bar.")
    Q_CLASSINFO("VScrollChange", "Occurs when the contents of a control have changed.")
    Q_CLASSINFO("VScrollScroll", "Occurs when you reposition the scroll box on the scroll bar.")
    Q_CLASSINFO("Click",
                "Occurs when the user presses and then releases a mouse button over an object.")
    Q_CLASSINFO("DblClick", "Occurs when the user presses and releases a mouse button and then "
                            "presses and releases it again over an object.")

  public:
    enum BorderStyleValue : int { BorderNone = 0, BorderFixedSingle = 1 };
    Q_ENUM(BorderStyleValue)

    enum ScrollBarsMode : int {
        ScrollNone = 0,
        ScrollHorizontal = 1,
        ScrollVertical = 2,
        ScrollBoth = 3
    };
    Q_ENUM(ScrollBarsMode)

    // 0 leaves the pointer to the widgets underneath; n > 0 is Qt::CursorShape(n - 1).
    enum MousePointerShape : int {
        PointerDefault = 0,
        PointerArrow,
        PointerUpArrow,
        PointerCross,
        PointerWait,
        PointerIBeam,
        PointerSizeVer,
        PointerSizeHor,
        PointerSizeBDiag,
        PointerSizeFDiag,
        PointerSizeAll,
        PointerBlank,
        PointerSplitV,
        PointerSplitH,
        PointerPointingHand,
        PointerForbidden,
        PointerWhatsThis,
        PointerBusy,
        PointerOpenHand,
        PointerClosedHand,
        PointerDragCopy,
        PointerDragMove,
        PointerDragLink
    };
    Q_ENUM(MousePointerShape)

    // Fixed thicknesses of the scroll bars and the size of a new control, in twips.
    static constexpr int HScrollHeight = 240;
    static constexpr int VScrollWidth = 270;
    static constexpr int NewWidth = 4800;
    static constexpr int NewHeight = 3600;

    explicit Oculon(QWidget *parent = nullptr);
    ~Oculon() override;

    // The text developers are shown for a property, method or event ("" when there is none).
    static QString description(const char *member);

    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool bValue);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 lColor);
    QColor BackQColor() const;
    void setBackQColor(const QColor &color);
    BorderStyleValue BorderStyle() const { return BorderStyleValue(m_borderStyle); }
    void setBorderStyle(int nBorderStyle);
    int CanvasHeight() const { return m_canvasHeight; }
    void setCanvasHeight(int lHeight);
    int CanvasLeft() const { return m_canvasLeft; }
    void setCanvasLeft(int lLeft);
    int CanvasTop() const { return m_canvasTop; }
    void setCanvasTop(int lTop);
    int CanvasWidth() const { return m_canvasWidth; }
    void setCanvasWidth(int lWidth);
    bool Enabled() const { return m_enabled; }
    void setEnabledProperty(bool bEnabled);
    MousePointerShape MousePointer() const { return MousePointerShape(m_mousePointer); }
    void setMousePointer(int nValue);
    ScrollBarsMode ScrollBars() const { return ScrollBarsMode(m_scrollBars); }
    void setScrollBars(int sbcValue);
    bool SnapToForm() const { return m_snapToForm; }
    void setSnapToForm(bool bValue);

    // The control's index when it is an element of a control array, -1 when it is not.
    int Index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // The visible part of the canvas. They need the boxes made at the first show: before it
    // they throw Error 91. Read through the meta-object system (QObject::property), where an
    // exception cannot travel, they answer an invalid QVariant instead.
    int OculonHeight() const;
    int OculonWidth() const;
    int OculonLeft() const;
    int OculonTop() const;

    Q_INVOKABLE bool IsVisible(float X, float Y) const;
    Q_INVOKABLE void AboutBox();

    // Saving and loading through the host's property bag. Loading validates every value
    // first (Error 13 or 6 leaves the control untouched), then applies them in order.
    void ReadProperties(Lunetta::PropertyBag &bag);
    void WriteProperties(Lunetta::PropertyBag &bag) const;

    // The viewport and canvas boxes; null before the first show at run time.
    PictureBox *ViewportBox() const { return m_viewportBox; }
    PictureBox *CanvasBox() const { return m_canvasBox; }

    // Set by the form designer: no boxes are made and the surface stays usable.
    bool isDesignTime() const { return m_designTime; }
    void setDesignTime(bool designTime) { m_designTime = designTime; }

    QSize sizeHint() const override;

  signals:
    void propertyChanged(const QString &name);

    void Click();    // declared for hosts that expect it; never raised
    void DblClick(); // declared for hosts that expect it; never raised
    void HScrollChange();
    void HScrollScroll();
    void VScrollChange();
    void VScrollScroll();
    void Paint();
    // Key and mouse arguments are references: a direct connection may change them. Setting
    // KeyCode or KeyAscii to 0 swallows the key.
    void KeyDown(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int &Shift);
    void MouseDown(int &Button, int &Shift, float &X, float &Y);
    void MouseMove(int &Button, int &Shift, float &X, float &Y);
    void MouseUp(int &Button, int &Shift, float &X, float &Y);

  protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

  private:
    // Writers used by generic property access (Qt Designer's property editor, QML,
    // setProperty): an error cannot travel through Qt's own code, so it is reported
    // with qWarning and the property keeps its value. Calls of the setters themselves
    // raise the error as usual.
    void writeBorderStyle(int value);
    void writeCanvasHeight(int value);
    void writeCanvasLeft(int value);
    void writeCanvasTop(int value);
    void writeCanvasWidth(int value);
    void writeMousePointer(int value);
    template <typename Set> void writeReportingErrors(const char *property, Set set);

    QVariant oculonHeightValue() const;
    QVariant oculonWidthValue() const;
    QVariant oculonLeftValue() const;
    QVariant oculonTopValue() const;
    QVariant readOnlyValue(int (Oculon::*getter)() const) const;

    void followQtEnabledState();
    void initNewInstance();
    void zeroFields();
    void showFirstTime();
    void resolveAutomaticCanvasSize();
    void createBoxes();
    void adoptChildren();
    void adoptChild(QPointer<QWidget> child);
    void warnAboutLayout();
    bool isOwnPart(const QObject *object) const;
    QString boxName(const char *infix) const;

    void armLayout();
    void runLayout() noexcept;
    void layoutParts();
    void placeInTwips(QWidget *part, const Lunetta::TwipRect &twips);
    void updateScrollBars();
    void checkScrollRanges(qint64 canvasWidth, qint64 canvasHeight) const;
    void applyScrollBarsVisibility();
    void setCanvasOffset(QScrollBar *bar, int value, int &stored, const char *name);
    void moveCanvasTo(int leftTwips, int topTwips);
    void onBarValueChanged(QScrollBar *bar);
    void onBarReleased(QScrollBar *bar);

    bool verticalBarInUse() const;
    bool horizontalBarInUse() const;
    void scrollByWheel(QScrollBar *bar, int angleDelta);
    bool scrollByKey(int key, Qt::KeyboardModifiers modifiers);
    void onFocusIn(QObject *receiver, const QFocusEvent *event);
    void bringIntoView(QWidget *widget);

    void attachParentForm();
    void setParentForm(QWidget *client, QWidget *window);
    void handleParentFormResize();
    bool isAlignedByHost() const;

    void applyBackColor(QWidget *widget) const;
    void applyBorderStyle();
    void applyMousePointer();
    void requireBoxes() const;
    void yieldToWindowSystem();
    qint64 widthTwips() const;
    qint64 heightTwips() const;
    QPoint clientOrigin() const;
    void forwardMouse(QMouseEvent *event, int buttons,
                      void (Oculon::*signal)(int &, int &, float &, float &));

    // Saved properties, in declaration order.
    bool m_autoRedraw = false;
    quint32 m_backColor = 0;
    qint16 m_borderStyle = 0;
    int m_canvasHeight = 0;
    int m_canvasLeft = 0;
    int m_canvasTop = 0;
    int m_canvasWidth = 0;
    bool m_enabled = false;
    qint16 m_mousePointer = 0;
    int m_scrollBars = 0;
    bool m_snapToForm = false;

    PictureBox *m_viewportBox = nullptr;
    PictureBox *m_canvasBox = nullptr;
    QPointer<QWidget> m_frmParent; // client area of the form the control sits on
    QPointer<QWidget> m_frmWindow; // the window whose minimised state counts
    int m_index = -1;
    bool m_designTime = false;
    bool m_layoutWarned = false;
    bool m_inFirstShow = false;
    int m_hPressValue = 0;
    int m_vPressValue = 0;

    QScrollBar *HScroll = nullptr;
    QScrollBar *VScroll = nullptr;
    QWidget *picCorner = nullptr;
    QTimer *tmrResize = nullptr;
};
