// SPDX-License-Identifier: LGPL-3.0-or-later
// Oculon: construction, properties, methods and forwarded input events.
#include "lunetta/oculon.h"

#include "frmabout.h"
#include "instances.h"
#include "lunetta/color.h"
#include "lunetta/error.h"
#include "lunetta/picturebox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaClassInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

using Lunetta::Error;

namespace {

int shiftState(Qt::KeyboardModifiers modifiers) {
    // A modifier mask of Shift 1, Ctrl 2 and Alt 4; for example, Ctrl+Alt gives 6.
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

int buttonCode(Qt::MouseButtons buttons) {
    // A button mask of left 1, right 2 and middle 4. Press and release pass the single button that
    // changed, while a move passes every button held.
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) |
           (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

// The highest MousePointer value that applyMousePointer maps to a Qt cursor shape.
constexpr int LastPointerShape = Oculon::PointerDragLink;

} // namespace

Oculon::Oculon(QWidget *parent) : QFrame(parent) {
    // Counted at once, so DllCanUnloadNow reports 0 while this instance lives; the destructor
    // undoes the count.
    Lunetta::detail::noteInstanceCreated();

    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    // Until the first layout measures the canvas, the bars allow the whole 16-bit range.
    for (QScrollBar *bar : {HScroll, VScroll}) {
        // 32767 is the largest 16-bit signed value.
        bar->setRange(0, 32767);
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] { onBarValueChanged(bar); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, bar] { onBarReleased(bar); });
    }
    // Keeps each bar's value from the moment its slider is grabbed, for use once the drag ends.
    connect(HScroll, &QScrollBar::sliderPressed, this,
            [this] { m_hPressValue = HScroll->value(); });
    connect(VScroll, &QScrollBar::sliderPressed, this,
            [this] { m_vPressValue = VScroll->value(); });

    // Fills the square where the two bars meet with the button colour.
    picCorner = new QWidget(this);
    picCorner->setObjectName(QStringLiteral("picCorner"));
    picCorner->setAutoFillBackground(true);
    picCorner->setBackgroundRole(QPalette::Button);

    // Only each part's thickness is set here; positions and lengths are left at zero.
    placeInTwips(HScroll, {0, 0, 0, HScrollHeight});
    placeInTwips(VScroll, {0, 0, VScrollWidth, 0});
    placeInTwips(picCorner, {0, 0, VScrollWidth, HScrollHeight});

    tmrResize = new QTimer(this);
    tmrResize->setObjectName(QStringLiteral("tmrResize"));
    // Starting this single-shot timer again before it fires reschedules it, so a burst of starts
    // gives a single runLayout 5 ms after the last one.
    tmrResize->setSingleShot(true);
    tmrResize->setInterval(5);
    connect(tmrResize, &QTimer::timeout, this, &Oculon::runLayout);

    setAutoFillBackground(true);
    setMouseTracking(true);
    // A click on the canvas gives the control the keys that scroll it, without adding a
    // stop to the form's tab order.
    setFocusPolicy(Qt::ClickFocus);
    // Keyboard focus moving onto the canvas (with its reason) and wheel events over the
    // viewport and the canvas are seen in eventFilter.
    QCoreApplication::instance()->installEventFilter(this);
    // Defaults are set before the first resize, and runLayout runs directly, so the parts have
    // their geometry before any event is handled.
    initNewInstance();
    resize(Lunetta::pixelsFromTwips(NewWidth), Lunetta::pixelsFromTwips(NewHeight));
    runLayout();
}

Oculon::~Oculon() {
    // Passing null parents detaches the control from its parent form before the instance stops
    // being counted.
    setParentForm(nullptr, nullptr);
    Lunetta::detail::noteInstanceDestroyed();
}

QString Oculon::description(const char *member) {
    const QMetaObject &meta = staticMetaObject;
    // Reads a Q_CLASSINFO entry by name and returns an empty string when it is missing.
    // DllRegisterServer reads "Description" here.
    const int index = meta.indexOfClassInfo(member);
    return index < 0 ? QString() : QString::fromUtf8(meta.classInfo(index).value());
}

QSize Oculon::sizeHint() const {
    return QSize(Lunetta::pixelsFromTwips(NewWidth), Lunetta::pixelsFromTwips(NewHeight));
}

void Oculon::initNewInstance() {
    m_autoRedraw = false;
    m_backColor = Lunetta::ButtonFaceColor;
    m_borderStyle = BorderFixedSingle;
    // A canvas size of -1 marks it as not yet set; the setters never store values below 1.
    m_canvasHeight = -1;
    m_canvasLeft = 0;
    m_canvasTop = 0;
    m_canvasWidth = -1;
    m_enabled = true;
    m_mousePointer = PointerDefault;
    m_scrollBars = ScrollBoth;
    m_snapToForm = false;
    applyBackColor(this);
    applyBorderStyle();
    applyMousePointer();
    applyScrollBarsVisibility();
}

void Oculon::zeroFields() {
    m_autoRedraw = false;
    // BackColor is cleared without being applied to the surface.
    m_backColor = 0;
    m_borderStyle = 0;
    m_canvasHeight = 0;
    m_canvasLeft = 0;
    m_canvasTop = 0;
    m_canvasWidth = 0;
    m_enabled = false;
    m_mousePointer = 0;
    m_scrollBars = 0;
    m_snapToForm = false;
    // The parts follow the fields, so a loaded value equal to zero needs no setter to show.
    applyBorderStyle();
    applyMousePointer();
    applyScrollBarsVisibility();
}

// ---- Properties -------------------------------------------------------------------------

void Oculon::setAutoRedraw(bool bValue) {
    if (bValue == m_autoRedraw)
        return;
    // No signal is sent when the value is unchanged. The canvas box exists only after the first
    // show, and until then only the field is kept.
    m_autoRedraw = bValue;
    emit propertyChanged(QStringLiteral("AutoRedraw"));
    if (m_canvasBox)
        m_canvasBox->setAutoRedraw(bValue);
}

void Oculon::setBackColor(quint32 lColor) {
    // Unlike the other setters, this one emits even when the colour is unchanged. The colour is
    // applied to the frame and to whichever boxes exist.
    m_backColor = lColor;
    applyBackColor(this);
    emit propertyChanged(QStringLiteral("BackColor"));
    if (m_viewportBox)
        applyBackColor(m_viewportBox);
    if (m_canvasBox)
        applyBackColor(m_canvasBox);
}

QColor Oculon::BackQColor() const {
    // A system colour resolves through the control's current palette.
    return Lunetta::toQColor(m_backColor, palette());
}

void Oculon::setBackQColor(const QColor &color) {
    setBackColor(Lunetta::fromQColor(color));
}

void Oculon::setBorderStyle(int nBorderStyle) {
    // Any value other than None or FixedSingle raises error 380 and leaves the field unchanged. A
    // valid value is applied even when unchanged; only the signal depends on a change.
    if (nBorderStyle != BorderNone && nBorderStyle != BorderFixedSingle)
        throw Error::invalidPropertyValue();
    const bool changed = nBorderStyle != m_borderStyle;
    m_borderStyle = qint16(nBorderStyle);
    applyBorderStyle();
    if (changed)
        emit propertyChanged(QStringLiteral("BorderStyle"));
}

void Oculon::setCanvasHeight(int lHeight) {
    // Values below 1 and unchanged values are ignored without an error.
    if (lHeight == m_canvasHeight || lHeight < 1)
        return;
    if (m_canvasBox)
        checkScrollRanges(m_canvasWidth, lHeight); // refuse before anything changes
    m_canvasHeight = lHeight;
    if (m_canvasBox) {
        // Only the height changes; the box's left and top, which hold the scroll offset, are kept.
        Lunetta::TwipRect box = m_canvasBox->twipGeometry();
        box.height = lHeight;
        m_canvasBox->setTwipGeometry(box);
        updateScrollBars();
    }
    emit propertyChanged(QStringLiteral("CanvasHeight"));
}

void Oculon::setCanvasWidth(int lWidth) {
    if (lWidth == m_canvasWidth || lWidth < 1)
        return;
    if (m_canvasBox)
        checkScrollRanges(lWidth, m_canvasHeight);
    m_canvasWidth = lWidth;
    if (m_canvasBox) {
        Lunetta::TwipRect box = m_canvasBox->twipGeometry();
        box.width = lWidth;
        m_canvasBox->setTwipGeometry(box);
        updateScrollBars();
    }
    emit propertyChanged(QStringLiteral("CanvasWidth"));
}

void Oculon::setCanvasLeft(int lLeft) {
    // Each offset setter shares one routine with the bar that scrolls its axis.
    setCanvasOffset(HScroll, lLeft, m_canvasLeft, "CanvasLeft");
}

void Oculon::setCanvasTop(int lTop) {
    setCanvasOffset(VScroll, lTop, m_canvasTop, "CanvasTop");
}

void Oculon::setEnabledProperty(bool bEnabled) {
    if (bEnabled == m_enabled)
        return;
    m_enabled = bEnabled;
    emit propertyChanged(QStringLiteral("Enabled"));
    // Before the first show the surface follows too, so that the property and Qt's own
    // enabled state never disagree; the form designer keeps its surface usable.
    if (!m_designTime)
        QWidget::setEnabled(bEnabled);
}

void Oculon::followQtEnabledState() {
    // QWidget::setEnabled (what generated form code and many hosts call) bypasses the
    // property's setter; the control's own value is whether it was disabled itself, not
    // whether a disabled form greys it out.
    const bool enabled = !testAttribute(Qt::WA_ForceDisabled);
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit propertyChanged(QStringLiteral("Enabled"));
}

void Oculon::setMousePointer(int nValue) {
    // The range check comes before the equality test, so an out-of-range value throws error 6 even
    // when nothing would change.
    if (nValue < -32768 || nValue > 32767)
        throw Error::overflow(); // kept in 16 bits
    if (nValue == m_mousePointer)
        return;
    m_mousePointer = qint16(nValue);
    emit propertyChanged(QStringLiteral("MousePointer"));
    applyMousePointer();
}

void Oculon::setScrollBars(int sbcValue) {
    if (sbcValue == m_scrollBars)
        return;
    m_scrollBars = sbcValue;
    // Which bars show changes the viewport's size, so a layout is scheduled.
    applyScrollBarsVisibility();
    armLayout();
    emit propertyChanged(QStringLiteral("ScrollBars"));
}

void Oculon::setSnapToForm(bool bValue) {
    if (bValue == m_snapToForm)
        return;
    m_snapToForm = bValue;
    emit propertyChanged(QStringLiteral("SnapToForm"));
    // Turning the option on while a parent form is known snaps at once and lets the result repaint
    // before returning; turning it off changes nothing else.
    if (m_frmParent && bValue) {
        handleParentFormResize();
        yieldToWindowSystem();
    }
}

// ---- Read-only properties and methods -----------------------------------------------------

void Oculon::requireBoxes() const {
    // Throws error 91 until the first show has created the viewport and canvas boxes.
    if (!m_viewportBox || !m_canvasBox)
        throw Error::objectNotSet();
}

int Oculon::OculonHeight() const {
    requireBoxes();
    // A viewport taller than 32767 twips throws error 6.
    return Lunetta::toInt16(m_viewportBox->twipGeometry().height);
}

int Oculon::OculonWidth() const {
    requireBoxes();
    return Lunetta::toInt16(m_viewportBox->twipGeometry().width);
}

int Oculon::OculonLeft() const {
    requireBoxes();
    // Scrolled positions are the canvas box's offset negated, so a canvas at -1500 twips reports
    // 1500. The negation is done in double so that even the smallest int cannot overflow before
    // toInt16 checks the range.
    return Lunetta::toInt16(-double(m_canvasBox->twipGeometry().left));
}

int Oculon::OculonTop() const {
    requireBoxes();
    return Lunetta::toInt16(-double(m_canvasBox->twipGeometry().top));
}

// Converts the getter's Error (no boxes yet, or more than 16 bits) into an invalid QVariant, so
// these reads never throw.
QVariant Oculon::readOnlyValue(int (Oculon::*getter)() const) const {
    try {
        return (this->*getter)();
    } catch (const Error &) {
        return QVariant();
    }
}

QVariant Oculon::oculonHeightValue() const {
    return readOnlyValue(&Oculon::OculonHeight);
}
QVariant Oculon::oculonWidthValue() const {
    return readOnlyValue(&Oculon::OculonWidth);
}
QVariant Oculon::oculonLeftValue() const {
    return readOnlyValue(&Oculon::OculonLeft);
}
QVariant Oculon::oculonTopValue() const {
    return readOnlyValue(&Oculon::OculonTop);
}

bool Oculon::IsVisible(float X, float Y) const {
    requireBoxes();
    const Lunetta::TwipRect viewport = m_viewportBox->twipGeometry();
    const Lunetta::TwipRect canvas = m_canvasBox->twipGeometry();
    const double left = -double(canvas.left);
    const double top = -double(canvas.top);
    // Both edges count as visible; for example, with the canvas at -1500 and a viewport 3000 wide,
    // X from 1500 to 4500 passes.
    if (!(X >= left && X <= left + viewport.width))
        return false;
    return Y >= top && Y <= top + viewport.height;
}

void Oculon::AboutBox() {
    // The dialog lives on the stack and exec blocks until it is closed.
    FrmAbout about(this);
    about.exec();
}

// ---- Applying fields to the surface ------------------------------------------------------

void Oculon::applyBackColor(QWidget *widget) const {
    widget->setAutoFillBackground(true);
    if (Lunetta::isSystemColor(m_backColor)) {
        // A system colour follows the palette, so it changes with the theme.
        widget->setPalette(QPalette());
        widget->setBackgroundRole(Lunetta::systemColorRole(m_backColor));
    } else {
        // Starts from the widget's own palette, so only the Window role is replaced.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, Lunetta::toQColor(m_backColor));
        widget->setPalette(palette);
        widget->setBackgroundRole(QPalette::Window);
    }
}

void Oculon::applyBorderStyle() {
    // A fixed single border is 2 pixels (30 twips) on each side.
    setFrameStyle(m_borderStyle == BorderNone ? int(QFrame::NoFrame)
                                              : int(QFrame::WinPanel) | int(QFrame::Sunken));
    armLayout(); // the inner area and the allowance changed
}

void Oculon::applyMousePointer() {
    // A value n from PointerArrow to LastPointerShape gives Qt::CursorShape(n - 1). Any other
    // value, the default included, removes the cursor so the parent's cursor shows.
    if (m_mousePointer >= PointerArrow && m_mousePointer <= LastPointerShape)
        setCursor(Qt::CursorShape(m_mousePointer - 1));
    else
        unsetCursor();
}

void Oculon::yieldToWindowSystem() {
    // Lets pending repaints and layout run; user input waits, so nothing the user does can
    // close the form in the middle of a setter. Never while the first show is on: Qt is then
    // walking the form's widgets to show them, and events run in between may delete or
    // rearrange the very widgets it walks (a main window's layout does); the show paints
    // everything anyway.
    if (m_inFirstShow)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

qint64 Oculon::widthTwips() const {
    // Sizes in twips, for example a width of 200 pixels is reported as 3000 twips.
    return Lunetta::twipsFromPixels(width());
}

qint64 Oculon::heightTwips() const {
    return Lunetta::twipsFromPixels(height());
}

QPoint Oculon::clientOrigin() const {
    // The border width on both axes: 0 with no border and 2 pixels with a fixed single one.
    return QPoint(frameWidth(), frameWidth());
}

// ---- Events --------------------------------------------------------------------------------

void Oculon::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    // Only the first show builds the boxes; later shows find m_viewportBox already set.
    if (!m_viewportBox)
        showFirstTime();
}

void Oculon::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    // Every resize schedules a layout instead of running one at once.
    armLayout();
}

void Oculon::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    // Paint is emitted after the frame has drawn its background and border.
    emit Paint();
}

void Oculon::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        followQtEnabledState();
    // A new parent is attached only after the first show; before that, showing the control
    // attaches it.
    if (event->type() == QEvent::ParentChange && m_viewportBox)
        attachParentForm();
}

void Oculon::keyPressEvent(QKeyEvent *event) {
    int keyCode = event->key();
    // The order is KeyDown, then KeyPress with the first character's code, then the scroll keys,
    // then the base class. A zero key code after KeyDown, or a zero character code after KeyPress,
    // ends handling with the event accepted.
    int shift = shiftState(event->modifiers());
    emit KeyDown(keyCode, shift);
    if (keyCode == 0) {
        event->accept();
        return;
    }
    if (!event->text().isEmpty()) {
        int keyAscii = event->text().at(0).unicode();
        emit KeyPress(keyAscii);
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    if (scrollByKey(keyCode, event->modifiers())) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void Oculon::keyReleaseEvent(QKeyEvent *event) {
    int keyCode = event->key();
    int shift = shiftState(event->modifiers());
    emit KeyUp(keyCode, shift);
    // A zero key code after KeyUp accepts the release without passing it to the base class.
    if (keyCode == 0) {
        event->accept();
        return;
    }
    QFrame::keyReleaseEvent(event);
}

void Oculon::forwardMouse(QMouseEvent *event, int buttons,
                          void (Oculon::*signal)(int &, int &, float &, float &)) {
    int shift = shiftState(event->modifiers());
    // The position is measured from inside the border and given in twips. For example, a click at
    // (12, 5) pixels with a 2-pixel border becomes (150, 45).
    const QPointF client = event->position() - QPointF(clientOrigin());
    float x = float(client.x() * Lunetta::TwipsPerPixel);
    float y = float(client.y() * Lunetta::TwipsPerPixel);
    (this->*signal)(buttons, shift, x, y);
    // Mouse events are always accepted, so they never reach the parent widget.
    event->accept();
}

void Oculon::mousePressEvent(QMouseEvent *event) {
    forwardMouse(event, buttonCode(event->button()), &Oculon::MouseDown);
}

void Oculon::mouseMoveEvent(QMouseEvent *event) {
    forwardMouse(event, buttonCode(event->buttons()), &Oculon::MouseMove);
}

void Oculon::mouseReleaseEvent(QMouseEvent *event) {
    forwardMouse(event, buttonCode(event->button()), &Oculon::MouseUp);
}

template <typename Set> void Oculon::writeReportingErrors(const char *property, Set set) {
    // An Error from the setter becomes a warning naming the control, the property and the error,
    // and the value stays unchanged. Exceptions of other types pass through.
    try {
        set();
    } catch (const Error &error) {
        qWarning("Oculon \"%s\": %s not changed: error %d: %s", qPrintable(objectName()), property,
                 error.number(), qPrintable(error.description()));
    }
}

void Oculon::writeBorderStyle(int value) {
    // Each write wrapper calls its setter through writeReportingErrors, so a refused value only
    // logs a warning and never throws to the caller.
    writeReportingErrors("BorderStyle", [&] { setBorderStyle(value); });
}
void Oculon::writeCanvasHeight(int value) {
    writeReportingErrors("CanvasHeight", [&] { setCanvasHeight(value); });
}
void Oculon::writeCanvasLeft(int value) {
    writeReportingErrors("CanvasLeft", [&] { setCanvasLeft(value); });
}
void Oculon::writeCanvasTop(int value) {
    writeReportingErrors("CanvasTop", [&] { setCanvasTop(value); });
}
void Oculon::writeCanvasWidth(int value) {
    writeReportingErrors("CanvasWidth", [&] { setCanvasWidth(value); });
}
void Oculon::writeMousePointer(int value) {
    writeReportingErrors("MousePointer", [&] { setMousePointer(value); });
}
