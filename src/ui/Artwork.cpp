/*
 * Draws the program's icons as vector shapes with QPainter, each on a 64 by 64 coordinate grid.
 * PicturePixmap scales the painter to the requested pixel size, so one drawing serves every size.
 * PictureIcon collects five sizes into a QIcon. Draw maps each Picture value to a helper. Folder
 * serves both the closed and the open folder, Badge serves both Info and Help, and Landscape is
 * reused inside Gallery, Index and Broken.
 */
#include "ui/Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace varave::ui {

namespace {

// Shared palette, so all pictures use the same ink and fill colours.
const QColor kInk(0x2d, 0x3b, 0x48);
const QColor kBlue(0x2d, 0x6c, 0xb5);
const QColor kSky(0x8f, 0xc4, 0xec);
const QColor kGrass(0x3f, 0x8f, 0x4f);
const QColor kSun(0xff, 0xd3, 0x4d);
const QColor kFolder(0xf2, 0xb8, 0x3b);
const QColor kRed(0xd0, 0x3b, 0x32);

// All pictures are drawn on a 64 x 64 grid.
void Landscape(QPainter &p, const QRectF &r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSky);
    p.drawRect(r);
    p.setBrush(kSun);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.28, r.top() + r.height() * 0.3),
                  r.width() * 0.11, r.width() * 0.11);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left() + r.width() * 0.32, r.top() + r.height() * 0.45);
    hills.lineTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.75);
    hills.lineTo(r.left() + r.width() * 0.7, r.top() + r.height() * 0.6);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setBrush(kGrass);
    p.drawPath(hills);
    // The brush is cleared before the frame, so the border does not paint over the sky and the
    // hills.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 2));
    p.drawRect(r);
}

// The sheet's top-right corner is cut from (40, 6) to (52, 18), and the polyline draws the fold of
// that corner.
void Page(QPainter &p) {
    QPainterPath sheet;
    sheet.moveTo(14, 6);
    sheet.lineTo(40, 6);
    sheet.lineTo(52, 18);
    sheet.lineTo(52, 58);
    sheet.lineTo(14, 58);
    sheet.closeSubpath();
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF({QPointF(40, 6), QPointF(40, 18), QPointF(52, 18)}));
    p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap));
    // The last line ends at x 36 instead of 46, so the text block ends short.
    for (int y : {26, 34, 42, 50})
        p.drawLine(QPointF(20, y), QPointF(y == 50 ? 36 : 46, y));
}

void Size(QPainter &p) {
    p.setPen(QPen(kBlue, 2.5, Qt::DashLine));
    p.setBrush(QColor(0xdb, 0xe8, 0xf7));
    p.drawRect(QRectF(8, 8, 48, 48));
    p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(20, 44), QPointF(44, 20));
    p.drawPolyline(QPolygonF({QPointF(32, 20), QPointF(44, 20), QPointF(44, 32)}));
    p.drawPolyline(QPolygonF({QPointF(20, 32), QPointF(20, 44), QPointF(32, 44)}));
}

// The darker back with its tab is drawn first, so the front always covers it. The open front is a
// slanted polygon that reaches x 62, past the back's right edge at 56.
void Folder(QPainter &p, bool open) {
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kFolder.darker(115));
    QPainterPath back;
    back.moveTo(6, 52);
    back.lineTo(6, 14);
    back.lineTo(24, 14);
    back.lineTo(29, 20);
    back.lineTo(56, 20);
    back.lineTo(56, 52);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kFolder);
    if (open)
        p.drawPolygon(
            QPolygonF({QPointF(6, 52), QPointF(14, 28), QPointF(62, 28), QPointF(56, 52)}));
    else
        p.drawRect(QRectF(6, 26, 50, 26));
}

void Gallery(QPainter &p) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(0xdf, 0xe7, 0xef));
    p.drawRect(QRectF(16, 6, 42, 34));
    // The landscape is drawn after the grey back frame, so it sits in front of it and overlaps it.
    Landscape(p, QRectF(6, 20, 42, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass.darker(120));
    p.drawEllipse(QPointF(50, 50), 11, 11);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(46, 44), QPointF(46, 56), QPointF(56, 50)}));
}

// save and restore keep the translate and the rotations local to this picture. Eight teeth at 45
// degrees apart make 360. The teeth span radius 14 to 28, and the body of radius 19 drawn over
// them leaves 9 units of each tooth showing.
void Gear(QPainter &p) {
    p.save();
    p.translate(32, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7a, 0x88, 0x96));
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-5, -28, 10, 14), 2, 2);
        p.rotate(45);
    }
    p.setPen(QPen(kInk, 2.5));
    p.drawEllipse(QPointF(0, 0), 19, 19);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 7, 7);
    p.restore();
}

void Badge(QPainter &p, const QColor &fill, const QString &text) {
    p.setPen(QPen(fill.darker(130), 2.5));
    p.setBrush(fill);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    // If this font family is missing, Qt substitutes another. The pixel size is in grid units, so
    // the painter's scale shrinks it along with the circle.
    QFont font("DejaVu Serif");
    font.setBold(true);
    font.setPixelSize(36);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 6, 52, 54), Qt::AlignCenter, text);
}

void Globe(QPainter &p) {
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(kSky);
    p.drawEllipse(QPointF(32, 32), 26, 26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue.darker(120), 2));
    p.drawEllipse(QPointF(32, 32), 11, 26);
    p.drawLine(QPointF(32, 6), QPointF(32, 58));
    p.drawLine(QPointF(6, 32), QPointF(58, 32));
    // At y 19 the circle spans about x 9.5 to 54.5, so these lines, from x 11 to 53, stay inside
    // the globe.
    p.drawLine(QPointF(11, 19), QPointF(53, 19));
    p.drawLine(QPointF(11, 45), QPointF(53, 45));
}

void Trash(QPainter &p) {
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xb8, 0xc2, 0xcc));
    p.drawPolygon(QPolygonF({QPointF(16, 18), QPointF(48, 18), QPointF(45, 58), QPointF(19, 58)}));
    p.drawRoundedRect(QRectF(11, 11, 42, 7), 2, 2);
    p.drawRect(QRectF(26, 6, 12, 5));
    for (int x : {25, 32, 39})
        p.drawLine(QPointF(x, 25), QPointF(x, 51));
}

void Index(QPainter &p) {
    // A 2 by 2 grid of 24 by 20 cells, with steps of 28 across and 26 down.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            Landscape(p, QRectF(6 + col * 28, 8 + row * 26, 24, 20));
    p.setPen(QPen(kBlue, 2));
    // Each caption line sits 3 units below its cell's bottom edge (cell bottoms 28 and 54, lines
    // at 31 and 57).
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawLine(QPointF(8 + col * 28, 31 + row * 26), QPointF(26 + col * 28, 31 + row * 26));
}

void Map(QPainter &p) {
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 16), QPointF(14, 50));
    p.drawLine(QPointF(14, 32), QPointF(28, 32));
    p.drawLine(QPointF(14, 50), QPointF(28, 50));
    p.drawLine(QPointF(36, 32), QPointF(36, 42));
    p.setBrush(kFolder);
    p.drawRect(QRectF(6, 6, 18, 12));
    p.drawRect(QRectF(28, 26, 18, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(28, 44, 18, 12));
    p.drawLine(QPointF(46, 44), QPointF(56, 44));
    p.drawRect(QRectF(50, 38, 8, 10));
}

// The crack is drawn after the landscape and the red circle after the crack, so each lies on top
// of the one before.
void Broken(QPainter &p) {
    Landscape(p, QRectF(6, 10, 44, 36));
    p.setPen(QPen(Qt::white, 4));
    p.drawPolyline(QPolygonF({QPointF(28, 10), QPointF(22, 24), QPointF(32, 30), QPointF(26, 46)}));
    p.setPen(QPen(kRed.darker(120), 2));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(46, 46), 13, 13);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(41, 41), QPointF(51, 51));
    p.drawLine(QPointF(51, 41), QPointF(41, 51));
}

// The pencil is drawn upright around the origin, and the translate and rotate turn it 45 degrees
// about the grid's centre.
void Pencil(QPainter &p) {
    p.save();
    p.translate(32, 32);
    p.rotate(45);
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kSun);
    p.drawRect(QRectF(-7, -26, 14, 38));
    p.setBrush(QColor(0xf0, 0xd9, 0xb5));
    p.drawPolygon(QPolygonF({QPointF(-7, 12), QPointF(7, 12), QPointF(0, 26)}));
    p.setBrush(kRed);
    p.drawRect(QRectF(-7, -30, 14, 6));
    p.restore();
}

// There is no default case, so a Picture value not listed draws nothing and leaves the pixmap
// transparent.
void Draw(QPainter &p, Picture picture) {
    switch (picture) {
    case Picture::Page:
        return Page(p);
    case Picture::Size:
        return Size(p);
    case Picture::Folder:
        return Folder(p, false);
    case Picture::Gallery:
        return Gallery(p);
    case Picture::Gear:
        return Gear(p);
    case Picture::Info:
        return Badge(p, kBlue, "i");
    case Picture::Help:
        return Badge(p, kGrass, "?");
    case Picture::Globe:
        return Globe(p);
    case Picture::Trash:
        return Trash(p);
    case Picture::Index:
        return Index(p);
    case Picture::Map:
        return Map(p);
    case Picture::Broken:
        return Broken(p);
    case Picture::Pencil:
        return Pencil(p);
    case Picture::OpenFolder:
        return Folder(p, true);
    }
}

} // namespace

// The transparent fill keeps everything outside the shapes see-through. The scale maps the 64 grid
// onto size pixels. For size 16 the factor is 0.25, so the point (32, 32) lands at (8, 8).
QPixmap PicturePixmap(Picture picture, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size / 64.0, size / 64.0);
    Draw(painter, picture);
    return pixmap;
}

// Five drawn sizes let QIcon choose the pixmap closest to each requested size.
QIcon PictureIcon(Picture picture) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(PicturePixmap(picture, size));
    return icon;
}

} // namespace varave::ui
