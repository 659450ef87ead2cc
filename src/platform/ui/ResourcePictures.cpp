/*
 * Draws the program's pictures, cursors and icon with QPainter and hands them out by name or
 * number. pictureTable maps each lower-cased name to its listed spelling and a function that
 * paints the picture. LoadResPicture runs that function on a name's first lookup and keeps the
 * result in a cache, and resPictureNames lists the spellings. Bar skins come in pairs from one
 * Skin entry: skinFace paints the plain face with scale ticks, and skinPressed paints the deeper
 * twin with the marker in its corner, both over drawBarBody. Splitter cursors and the icon's
 * pictures live in function statics and are drawn on first use.
 */
#include "platform/ui/ResourcePictures.h"

#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

// Every picture is drawn here at its design size. Skins vary from top to
// bottom only, so a marker block copied from the pressed twin onto the face
// at any column blends in with the bar around it.

namespace {

constexpr int SkinWidth = 305; // the gauge boxes: 4575 x 315 twips
constexpr int SkinHeight = 21;
// The marker block in a pressed twin's top-left corner; markerX gives its left column, and the
// face's ticks sit MarkerWidth / 2 to the right of that, under its middle.
constexpr int MarkerWidth = 8;
constexpr int MarkerHeight = 10;

// Picks which body drawBarBody paints, tinted by the Skin's hue; Neon and Metal also get square
// ends, while Glass and Plastic are clipped to rounded corners.
enum class Family { Neon, Metal, Glass, Plastic };

struct Skin
{
    const char *name;
    Family family;
    QRgb hue;
};

// Each entry yields two pictures in pictureTable: the face under its name and the pressed twin
// under the name plus "B".
const Skin skins[] = {
    {"NeonBlue", Family::Neon, 0x38b6ff},       {"NeonGreen", Family::Neon, 0x39f08a},
    {"NeonRed", Family::Neon, 0xff3b5c},        {"GoldMetal", Family::Metal, 0xd4a935},
    {"GreenMetal", Family::Metal, 0x6fa25f},    {"GlassBlue", Family::Glass, 0x2f7fe0},
    {"GlassGreen", Family::Glass, 0x2fb25a},    {"GlassRed", Family::Glass, 0xd63a3a},
    {"PlasticBlue", Family::Plastic, 0x4f86c6}, {"PlasticGreen", Family::Plastic, 0x5aa55a},
    {"PlasticViolet", Family::Plastic, 0x8a63c2},
};

// Blends each channel, alpha included, along a straight line: t = 0 gives a, t = 1 gives b, and a
// red of 0.0 blended toward 1.0 at t = 0.22 gives 0.22.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Takes the colour by value, so the caller's colour keeps its own alpha.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// A new QPixmap's contents are undefined, so it is filled transparent before anything is drawn on
// it.
QPixmap blank(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// The bar itself, full width; pressed gives the twin's deeper tone.
void drawBarBody(QPainter &p, const QRect &r, Family family, const QColor &hue, bool pressed)
{
    // Both ends share x, so the gradient changes only with y; ending one row below bottom() lets
    // the last row reach the end colour.
    QLinearGradient g(0, r.top(), 0, r.bottom() + 1);
    switch (family) {
    case Family::Neon: {
        // The pressed twin tints the dark background toward the hue.
        const QColor top = pressed ? mix(QColor(0x0c1117), hue, 0.22) : QColor(0x0c1117);
        const QColor bottom = pressed ? mix(QColor(0x161e27), hue, 0.16) : QColor(0x161e27);
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(r, g);
        // The tube and its glow along the lower half.
        const int centre = r.top() + 14;
        // Glow alphas by distance from the tube's centre row; index 0 is never read because the
        // centre row is painted with the lightened hue instead.
        const int alphas[] = {255, 255, 130, 55, 20};
        // On a 21-row skin the centre is row 14, so the glow covers rows 10 to 18; each pass fills
        // the rows d above and d below the centre.
        for (int d = 4; d >= 0; --d) {
            const QColor c = d == 0 ? mix(hue, Qt::white, pressed ? 0.75 : 0.55) : withAlpha(hue, alphas[d]);
            p.fillRect(QRect(r.left(), centre - d, r.width(), 1), c);
            p.fillRect(QRect(r.left(), centre + d, r.width(), 1), c);
        }
        break;
    }
    case Family::Metal: {
        const QColor base = pressed ? hue.darker(118) : hue;
        g.setColorAt(0.0, base.lighter(125));
        g.setColorAt(0.15, mix(base, Qt::white, 0.55));
        g.setColorAt(0.5, base);
        g.setColorAt(0.85, base.darker(145));
        g.setColorAt(1.0, base.darker(115));
        p.fillRect(r, g);
        // Brushed grain: a faint, fixed shade per row.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // shade runs from -3 to 3. Row 0 gives -3, a black of alpha 15, and row 2 gives 1, a
            // white of alpha 6; a 0 fills black at alpha 0, which leaves the row unchanged.
            // Because the shade depends on y alone, the body stays the same along each row.
            const int shade = (y * 37) % 7 - 3;
            p.fillRect(QRect(r.left(), y, r.width(), 1),
                       shade > 0 ? withAlpha(Qt::white, shade * 6) : withAlpha(Qt::black, -shade * 5));
        }
        break;
    }
    case Family::Glass: {
        const QColor base = pressed ? hue.darker(125) : hue;
        g.setColorAt(0.0, base.lighter(150));
        g.setColorAt(0.5, base);
        g.setColorAt(1.0, base.darker(140));
        p.fillRect(r, g);
        // A highlight fading down rows 1 to 8, weaker on the pressed twin.
        QLinearGradient shine(0, r.top() + 1, 0, r.top() + 9);
        shine.setColorAt(0, withAlpha(Qt::white, pressed ? 110 : 160));
        shine.setColorAt(1, withAlpha(Qt::white, 15));
        p.fillRect(QRect(r.left(), r.top() + 1, r.width(), 8), shine);
        // Darker top and bottom rows outline the glass.
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), base.darker(180));
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), base.darker(180));
        break;
    }
    case Family::Plastic: {
        const QColor base = pressed ? hue.darker(120) : hue;
        g.setColorAt(0.0, base.lighter(125));
        g.setColorAt(1.0, base.darker(115));
        p.fillRect(r, g);
        // One light row on top and one dark row at the bottom give the plastic its edge.
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), base.lighter(160));
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), base.darker(150));
        break;
    }
    }
}

// Where the marker of a rating stands on a gauge this wide (its left column).
double markerX(double width, int rating)
{
    // The left column moves linearly from right to left as the rating rises. For a width of 305,
    // rating 1 gives (4 × 285.175 + 7.625) / 4 ≈ 287.1, rating 3 gives ≈ 148.3 and rating 5 gives
    // 5 × 7.625 / 4 ≈ 9.5. An 8-pixel marker at rating 1 therefore ends near column 295, inside
    // the bar.
    return ((5 - rating) * (width - width * 6.5 / 100) + rating * (width * 2.5 / 100)) / 4;
}

QPixmap skinFace(const Skin &skin)
{
    QPixmap pm = blank(SkinWidth, SkinHeight);
    QPainter p(&pm);
    const QRect r = pm.rect();
    const QColor hue(skin.hue);
    // Glass and plastic get rounded corners by clipping the body to a path with 4-pixel radii,
    // antialiased so the corners are smooth.
    if (skin.family == Family::Glass || skin.family == Family::Plastic) {
        QPainterPath round;
        round.addRoundedRect(QRectF(r), 4, 4);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(round);
    }
    drawBarBody(p, r, skin.family, hue, false);
    // Clipping and antialiasing are turned off so the one-pixel ticks and ends land on whole
    // pixels and are not cut by the rounded path.
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Scale ticks under the five marker places.
    const QColor tick = skin.family == Family::Neon ? withAlpha(hue, 150) : withAlpha(Qt::black, 70);
    for (int rating = 1; rating <= 5; ++rating) {
        // Centred under the marker: rating 1 puts the tick at qRound(287.08) + 4 = 291 and rating
        // 5 at 10 + 4 = 14. Each tick covers rows 17 to 19, one row above the bottom.
        const int x = qRound(markerX(SkinWidth, rating)) + MarkerWidth / 2;
        p.fillRect(QRect(x, SkinHeight - 4, 1, 3), tick);
    }
    // Square ends for the neon and metal bars.
    if (skin.family == Family::Neon || skin.family == Family::Metal) {
        const QColor edge = skin.family == Family::Neon ? withAlpha(hue, 110) : hue.darker(170);
        p.fillRect(QRect(0, 0, 1, SkinHeight), edge);
        p.fillRect(QRect(SkinWidth - 1, 0, 1, SkinHeight), edge);
    }
    return pm;
}

QPixmap skinPressed(const Skin &skin)
{
    QPixmap pm = blank(SkinWidth, SkinHeight);
    QPainter p(&pm);
    const QColor hue(skin.hue);
    // The twin's body is painted at full size with no rounded clip, and the marker is drawn over
    // its corner.
    drawBarBody(p, pm.rect(), skin.family, hue, true);
    // The marker: a pointer in the top-left 8 x 10 block.
    p.setRenderHint(QPainter::Antialiasing);
    // A downward triangle; the half-pixel offsets put the one-pixel outline on pixel centres so it
    // stays inside the 8 x 10 block.
    const QPolygonF pointer{QPointF(0.5, 0.5), QPointF(MarkerWidth - 0.5, 0.5), QPointF(MarkerWidth / 2.0, MarkerHeight - 0.5)};
    const QColor fill = skin.family == Family::Neon ? mix(hue, Qt::white, 0.6) : QColor(0xfafafa);
    const QColor outline = skin.family == Family::Neon ? hue : QColor(0x202020);
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawPolygon(pointer);
    return pm;
}

// Toolbar face: a glossy oval.
QPixmap toolbarFace(const QColor &base, bool pressed)
{
    QPixmap pm = blank(50, 25);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The body is inset by 1.5 so its one-pixel outline falls on pixel centres inside the 50 x 25
    // pixmap.
    const QRectF body(1.5, 1.5, 47, 22);
    QLinearGradient g(0, body.top(), 0, body.bottom());
    // Pressed swaps light and dark between top and bottom, and below, the shine moves lower and
    // fades, so the face looks pushed in.
    g.setColorAt(0, pressed ? base.darker(130) : base.lighter(135));
    g.setColorAt(1, pressed ? base.lighter(110) : base.darker(130));
    p.setPen(QPen(base.darker(170), 1));
    p.setBrush(g);
    p.drawEllipse(body);
    p.setPen(Qt::NoPen);
    // A faint glow at the lower middle, fading to nothing at radius 14.
    QRadialGradient glow(25, 20, 14);
    glow.setColorAt(0, withAlpha(base.lighter(170), 90));
    glow.setColorAt(1, withAlpha(base.lighter(170), 0));
    p.setBrush(glow);
    p.drawEllipse(QRectF(10, 13, 30, 9));
    const QRectF shine(7, pressed ? 4 : 2.5, 36, 10);
    QLinearGradient s(0, shine.top(), 0, shine.bottom());
    s.setColorAt(0, withAlpha(Qt::white, pressed ? 90 : 175));
    s.setColorAt(1, withAlpha(Qt::white, 8));
    p.setBrush(s);
    p.drawEllipse(shine);
    return pm;
}

// The symbol column's scroll arrows.
QPixmap columnArrow(bool up)
{
    QPixmap pm = blank(50, 20);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A triangle centred on column 25, with its tip at the top for up and at the bottom for down.
    const QPolygonF tri = up ? QPolygonF{QPointF(16.5, 15.5), QPointF(33.5, 15.5), QPointF(25, 4.5)}
                             : QPolygonF{QPointF(16.5, 4.5), QPointF(33.5, 4.5), QPointF(25, 15.5)};
    QLinearGradient g(0, 4, 0, 16);
    g.setColorAt(0, QColor(0x6d92bb));
    g.setColorAt(1, QColor(0x2f4f73));
    p.setPen(QPen(QColor(0x1f3550), 1));
    p.setBrush(g);
    p.drawPolygon(tri);
    return pm;
}

// Cell pictures: 11 x 13 arrows; the alert marks add a floor or a ceiling.
QPixmap cellArrow(bool up, const QColor &fill, bool bar)
{
    QPixmap pm = blank(11, 13);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF arrow;
    if (!bar) {
        // An arrow with its tip at the top, a head down to row 6 and a shaft down to the bottom.
        arrow << QPointF(5.5, 0.5) << QPointF(10.5, 6) << QPointF(7.5, 6) << QPointF(7.5, 12.5) << QPointF(3.5, 12.5)
              << QPointF(3.5, 6) << QPointF(0.5, 6);
    } else {
        // The bar variant starts the tip at row 3, leaving the top two rows free for the bar.
        arrow << QPointF(5.5, 3) << QPointF(10.5, 8) << QPointF(7.5, 8) << QPointF(7.5, 12.5) << QPointF(3.5, 12.5)
              << QPointF(3.5, 8) << QPointF(0.5, 8);
    }
    if (!up) {
        // A down arrow is the up arrow mirrored across the 13-pixel height, so a tip at 0.5 moves
        // to 12.5 and the free rows move to the bottom.
        for (QPointF &pt : arrow)
            pt.setY(13 - pt.y());
    }
    p.setPen(QPen(fill.darker(170), 1));
    p.setBrush(fill);
    p.drawPolygon(arrow);
    if (bar) {
        p.setRenderHint(QPainter::Antialiasing, false);
        // The two-row bar sits at rows 0 and 1 above an up arrow or rows 11 and 12 below a down
        // one, drawn without antialiasing so its edges stay sharp.
        p.fillRect(up ? QRect(0, 0, 11, 2) : QRect(0, 11, 11, 2), fill.darker(130));
    }
    return pm;
}

// The set editor's strip along its left edge.
QPixmap investor()
{
    // A 120 x 360 strip: a vertical gradient, faint rules, five translucent bars and a rising line
    // with dots and an arrow head.
    const int w = 120, h = 360;
    QPixmap pm = blank(w, h);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x0f2a4a));
    g.setColorAt(1, QColor(0x1f6e8c));
    p.fillRect(pm.rect(), g);
    // Rules at rows 30, 60 ... 330.
    for (int y = 30; y < h; y += 30)
        p.fillRect(QRect(0, y, w, 1), withAlpha(Qt::white, 22));
    p.setRenderHint(QPainter::Antialiasing);
    const int heights[] = {40, 64, 52, 88, 110};
    // Bars start at x 12, 32 ... 92, each 14 wide, with their bottoms at h - 20 = 340.
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(12 + i * 20, h - 20 - heights[i], 14, heights[i]), withAlpha(Qt::white, 60));
    const QPointF line[] = {{10, 300}, {34, 262}, {56, 278}, {80, 214}, {108, 150}};
    p.setPen(QPen(QColor(0xf2c14e), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line, 5);
    p.setBrush(QColor(0xf2c14e));
    p.setPen(Qt::NoPen);
    for (const QPointF &pt : line)
        p.drawEllipse(pt, 3.5, 3.5);
    // A rising arrow head at the end of the line.
    p.drawPolygon(QPolygonF{QPointF(100, 146), QPointF(114, 138), QPointF(110, 154)});
    return pm;
}

// Every coordinate is a fraction of size, so the same design fills any square. The line's pen is
// size / 12 but never under 1.5, so a 16-pixel icon still shows the line.
void drawAppIcon(QPainter &p, int size)
{
    const double s = size;
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, s, s);
    g.setColorAt(0, QColor(0x1d4e89));
    g.setColorAt(1, QColor(0x2a9d8f));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // Inset by half a pixel, with corners rounded to a fifth of the size.
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.2, s * 0.2);
    p.setBrush(withAlpha(Qt::white, 70));
    const double bars[] = {0.25, 0.38, 0.52};
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(s * (0.18 + i * 0.2), s * (0.85 - bars[i]), s * 0.13, s * bars[i]));
    p.setPen(QPen(Qt::white, qMax(1.5, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF line[] = {{s * 0.16, s * 0.7}, {s * 0.4, s * 0.48}, {s * 0.58, s * 0.58}, {s * 0.8, s * 0.3}};
    p.drawPolyline(line, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{QPointF(s * 0.88, s * 0.18), QPointF(s * 0.86, s * 0.42), QPointF(s * 0.68, s * 0.28)});
}

QPixmap appIcon(int size)
{
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    drawAppIcon(p, size);
    return pm;
}

// A splitter cursor: two double arrows across a grip; the dragged one has
// the grip filled.
QPixmap splitterCursor(bool dragged)
{
    // A 32 x 32 cursor: each stroke is drawn wide in white and then narrower in black on top, so a
    // white rim keeps it visible on both dark and light backgrounds.
    QPixmap pm = blank(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const auto arrows = [&](const QColor &c, double width) {
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(15.5, 6), QPointF(15.5, 25));
        p.drawLine(QPointF(6, 15.5), QPointF(25, 15.5));
        p.setBrush(c);
        // Arrow heads use a pen two narrower: 2 for white and 0 for black, which Qt draws as a
        // one-pixel cosmetic line.
        p.setPen(QPen(c, width - 2));
        p.drawPolygon(QPolygonF{QPointF(15.5, 1.5), QPointF(20, 7), QPointF(11, 7)});
        p.drawPolygon(QPolygonF{QPointF(15.5, 29.5), QPointF(20, 24), QPointF(11, 24)});
        p.drawPolygon(QPolygonF{QPointF(1.5, 15.5), QPointF(7, 11), QPointF(7, 20)});
        p.drawPolygon(QPolygonF{QPointF(29.5, 15.5), QPointF(24, 11), QPointF(24, 20)});
    };
    arrows(Qt::white, 4);
    arrows(Qt::black, 2);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(dragged ? QBrush(QColor(0x404040)) : QBrush(Qt::white));
    // The grip square in the middle: filled dark while dragged, white at rest.
    p.drawRect(QRectF(11.5, 11.5, 8, 8));
    return pm;
}

using Painter = std::function<QPixmap()>;

// Built once, on the first call; a function-local static is initialised only once, even with
// several threads.
const QHash<QString, std::pair<QString, Painter>> &pictureTable()
{
    static const QHash<QString, std::pair<QString, Painter>> table = [] {
        QHash<QString, std::pair<QString, Painter>> t;
        // Keys are lower-cased so lookups ignore case, and the pair keeps the listed spelling for
        // resPictureNames; a repeated name would replace the earlier entry.
        const auto add = [&t](const QString &name, Painter painter) { t.insert(name.toLower(), {name, painter}); };
        for (const Skin &skin : skins) {
            const QString name = QString::fromLatin1(skin.name);
            // Each painter copies its Skin, so it does not depend on the loop variable.
            add(name, [skin] { return skinFace(skin); });
            // The twin's name is the face's name plus "B", as in NeonBlueB.
            add(name + QLatin1Char('B'), [skin] { return skinPressed(skin); });
        }
        add(QStringLiteral("B1"), [] { return toolbarFace(QColor(0x2a6fdb), false); });
        add(QStringLiteral("B2"), [] { return toolbarFace(QColor(0x1a4594), true); });
        add(QStringLiteral("B3"), [] { return toolbarFace(QColor(0xd93030), false); });
        add(QStringLiteral("B4"), [] { return toolbarFace(QColor(0x2aa84a), false); });
        add(QStringLiteral("ArrowUp"), [] { return columnArrow(true); });
        add(QStringLiteral("ArrowDn"), [] { return columnArrow(false); });
        add(QStringLiteral("UP"), [] { return cellArrow(true, QColor(0x1f9d3a), false); });
        add(QStringLiteral("DN"), [] { return cellArrow(false, QColor(0xd62f2f), false); });
        add(QStringLiteral("HIGH"), [] { return cellArrow(true, QColor(0xe0861a), true); });
        add(QStringLiteral("LOW"), [] { return cellArrow(false, QColor(0x2d6fd0), true); });
        add(QStringLiteral("Investor"), [] { return investor(); });
        // The same design ProgramIcon draws in several sizes, here at 32 pixels.
        add(QStringLiteral("AppIcon"), [] { return appIcon(32); });
        return t;
    }();
    return table;
}

} // namespace

QPixmap LoadResPicture(const QString &name)
{
    // Pictures already drawn, keyed by lower-cased name; QPixmap shares its data, so returning
    // copies from the cache does not copy pixels.
    static QHash<QString, QPixmap> cache;
    const QString key = name.toLower();
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const auto entry = pictureTable().constFind(key);
    // An unknown name is not cached, so each such call searches the table again and returns a null
    // pixmap.
    if (entry == pictureTable().constEnd())
        return QPixmap();
    // The painter runs only on a cache miss, and its picture is stored, so a later lookup under
    // any spelling of the name gets the same picture.
    const QPixmap pm = entry->second();
    cache.insert(key, pm);
    return pm;
}

QStringList resPictureNames()
{
    QStringList names;
    for (const auto &entry : pictureTable())
        names << entry.first;
    // QStringList::sort compares case-sensitively by default, so capitals sort before small
    // letters.
    names.sort();
    return names;
}

// Only ids 102 and 103 have cursors of their own.
QCursor LoadResCursor(int id)
{
    // Drawn once each: both splitters of the main window show the one at rest.
    if (id == 102) {
        // The hot spot 15, 15 lies at the crossing of the arrows in the 32 x 32 picture.
        static const QCursor dragged(splitterCursor(true), 15, 15);
        return dragged;
    }
    if (id == 103) {
        static const QCursor atRest(splitterCursor(false), 15, 15);
        return atRest;
    }
    return QCursor(Qt::ArrowCursor);
}

namespace {
// The pixel sizes the icon lists and draws.
constexpr int ProgramIconSizes[] = {16, 24, 32, 48, 64, 128};
} // namespace

namespace {
// The icon's pictures in every size, drawn once, when something first asks
// for one of them (a window frame, the tray): a platform that shows no
// window icon never has them drawn.
class DrawnWhenAsked : public QIconEngine
{
public:
    // A copy needs no state of its own, because the pictures live in the shared static inside
    // drawn().
    QIconEngine *clone() const override { return new DrawnWhenAsked; }
    QString key() const override { return QStringLiteral("DrawnWhenAsked"); }
    // Reports non-null before anything is drawn, so a QIcon built on this engine counts as a real
    // icon.
    bool isNull() override { return false; }
    // Only the normal, off pictures have listed sizes; any other mode or state gets an empty list
    // here, while pixmap and paint still pass it on to the drawn icon.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : ProgramIconSizes)
                sizes << QSize(size, size);
        return sizes;
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Each query goes through drawn(), so the first query draws all six sizes.
        return drawn().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Draws centred in rect, at the size the drawn icon picks for it.
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    // Shared by every copy of the icon.
    static const QIcon &drawn()
    {
        // addPixmap with no mode adds each size as a normal, off picture, and QIcon picks among
        // them by the size asked for.
        static const QIcon pictures = [] {
            QIcon icon;
            for (int size : ProgramIconSizes)
                icon.addPixmap(appIcon(size));
            return icon;
        }();
        return pictures;
    }
};
} // namespace

// QIcon takes ownership of the engine; the static keeps one instance, and copies of a QIcon share
// its data.
QIcon ProgramIcon()
{
    // One icon: the main window, the tray and every zoom window share it.
    static const QIcon icon(new DrawnWhenAsked);
    return icon;
}
