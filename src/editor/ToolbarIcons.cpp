/*
 * Draws fallback pictures for the editor's tool bar icons. ToolbarIcon asks the desktop theme
 * first and passes DrawnIcon as the fallback. DrawnIcon looks the name up in a static map of
 * drawing functions and renders the match on a transparent, antialiased 24-unit square pixmap. A
 * name not in the map gives an empty icon. The drawing helpers share the kInk outline colour, and
 * the Page helper draws the dog-eared sheet used by several pictures.
 */
#include "editor/ToolbarIcons.h"

#include <functional>
#include <map>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace varave {

namespace {

// All drawing coordinates are in this 24 by 24 pixmap space.
constexpr int kSize = 24;
const QColor kInk(40, 40, 40);

// The top-right corner is cut 5 units in each direction; the two lines at the end draw the folded
// flap inside that cut.
void Page(QPainter &p, const QRectF &r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(QPen(kInk, 1.2));
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
    p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

// Text rows every 3 units from 8 below the top until 2 above the bottom; for the front copy page
// (top 7.5, bottom 21.5) that gives rows at 15.5 and 18.5.
void Lines(QPainter &p, const QRectF &r) {
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (qreal y = r.top() + 8; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// An orange plus centred at (16, 18) with 3-unit arms, over the page's lower right.
void DrawNew(QPainter &p) {
    Page(p, QRectF(5, 2.5, 14, 19));
    p.setPen(QPen(QColor(230, 160, 0), 2));
    p.drawLine(QPointF(16, 15), QPointF(16, 21));
    p.drawLine(QPointF(13, 18), QPointF(19, 18));
}

// Back of the folder and its tab first, then the lighter front flap, which is drawn last so it
// covers their lower part.
void DrawOpen(QPainter &p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(230, 190, 90));
    p.drawRect(QRectF(2.5, 6.5, 17, 13));
    p.drawRect(QRectF(2.5, 4.5, 7, 3));
    p.setBrush(QColor(250, 215, 120));
    QPolygonF flap({{5.5, 10.5}, {22.5, 10.5}, {19.5, 19.5}, {2.5, 19.5}});
    p.drawPolygon(flap);
}

// A rounded body with a white label strip at the top edge and a grey shutter at the bottom.
void DrawSave(QPainter &p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(60, 100, 170));
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 3.5, 11, 7));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(7.5, 13.5, 9, 7));
}

// The second page is drawn after the first so it overlaps it; only the front page gets text rows.
void DrawCopy(QPainter &p) {
    Page(p, QRectF(3.5, 2.5, 11, 14));
    Page(p, QRectF(9.5, 7.5, 11, 14));
    Lines(p, QRectF(9.5, 7.5, 11, 14));
}

// Crossed blades first, then hollow red rings; NoBrush keeps the rings from being filled.
void DrawCut(QPainter &p) {
    p.setPen(QPen(kInk, 1.6));
    p.drawLine(QPointF(7, 3), QPointF(15, 15));
    p.drawLine(QPointF(17, 3), QPointF(9, 15));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(190, 30, 30), 2));
    p.drawEllipse(QPointF(7.5, 18), 3.2, 3.2);
    p.drawEllipse(QPointF(16.5, 18), 3.2, 3.2);
}

// A board with a grey clip on its top edge and a page over its lower right.
void DrawPaste(QPainter &p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(170, 120, 60));
    p.drawRoundedRect(QRectF(3.5, 3.5, 14, 18), 2, 2);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(7.5, 2.5, 6, 3));
    Page(p, QRectF(10.5, 9.5, 10, 12));
}

void DrawDelete(QPainter &p) {
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

// A 15-pixel bold "?" fits inside the 19-unit circle; the pen is switched to white for the text
// only.
void DrawHelp(QPainter &p) {
    p.setPen(QPen(QColor(30, 70, 150), 1.2));
    p.setBrush(QColor(60, 120, 210));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2.5, 2.5, 19, 19), Qt::AlignCenter, "?");
}

// Roof triangle, then the wall drawn over the roof's base line, then the door.
void DrawHome(QPainter &p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(190, 60, 40));
    p.drawPolygon(QPolygonF({{12, 3}, {22, 12}, {2, 12}}));
    p.setBrush(QColor(240, 230, 200));
    p.drawRect(QRectF(5.5, 12, 13, 9));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(10.5, 15, 4, 6));
}

// The shape points left; for the right arrow each x becomes 24 - x, so the tip (3, 12) moves to
// (21, 12).
void DrawArrow(QPainter &p, bool left) {
    QPolygonF arrow({{3, 12}, {11, 4}, {11, 9}, {21, 9}, {21, 15}, {11, 15}, {11, 20}});
    if (!left)
        for (QPointF &point : arrow)
            point.setX(kSize - point.x());
    p.setPen(QPen(QColor(20, 90, 40), 1.2));
    p.setBrush(QColor(60, 170, 80));
    p.drawPolygon(arrow);
}

QIcon Drawn(const std::function<void(QPainter &)> &draw) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting is finished before the pixmap is turned into an icon.
    painter.end();
    return QIcon(pixmap);
}

QIcon DrawnIcon(const QString &name) {
    // Built once on first call; the two lambdas fix the arrow's direction for the shared
    // DrawArrow.
    static const std::map<QString, std::function<void(QPainter &)>> drawings = {
        {"document-new", DrawNew},
        {"document-open", DrawOpen},
        {"document-save", DrawSave},
        {"edit-copy", DrawCopy},
        {"edit-cut", DrawCut},
        {"edit-paste", DrawPaste},
        {"edit-delete", DrawDelete},
        {"help-contents", DrawHelp},
        {"go-home", DrawHome},
        {"go-previous", [](QPainter &p) { DrawArrow(p, true); }},
        {"go-next", [](QPainter &p) { DrawArrow(p, false); }},
    };
    const auto found = drawings.find(name);
    // An unknown name gives a null icon, so the theme lookup has no drawn fallback for it.
    return found == drawings.end() ? QIcon() : Drawn(found->second);
}

} // namespace

QIcon ToolbarIcon(const QString &name) {
    // fromTheme returns the drawn icon only when the current theme has nothing under that name.
    return QIcon::fromTheme(name, DrawnIcon(name));
}

} // namespace varave
