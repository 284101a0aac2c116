// The three background pictures delivered with every installation, painted
// here so that an installation needs no picture files from elsewhere. Each is
// drawn from a fixed random seed, so every installation gets the same picture.

#include "data/installation.h"

#include "data/atomic_file.h"

#include <QDir>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace pelora::data {

namespace {

// Each picture is 1600 by 1000 pixels, and every position below is in these pixels.
constexpr int W = 1600;
constexpr int H = 1000;

void cloud(QPainter &p, QRandomGenerator &rng, QPointF centre, double scale)
{
    // Each cloud is made of 9 to 14 puffs, because rng.bounded(6) gives 0 to 5. Each draw takes
    // the generator's next values, so changing the number of draws here changes every later cloud
    // and the rest of the picture.
    const int puffs = 9 + rng.bounded(6);
    for (int i = 0; i < puffs; ++i) {
        const double dx = (rng.generateDouble() - 0.5) * 260 * scale;
        // The offset of 0.65 shifts dy mostly upward, from -45.5 to +24.5 times scale, and that
        // range shrinks as |dx| grows. At |dx| = 130·scale only 35% of it remains, so the outer
        // puffs sit close to the cloud's middle line.
        const double dy = (rng.generateDouble() - 0.65) * 70 * scale * (1 - std::fabs(dx) / (200 * scale));
        // Puffs further out are smaller: at |dx| = 130·scale the radius is multiplied by 1 −
        // 130/330 ≈ 0.61.
        const double r = (45 + rng.generateDouble() * 55) * scale * (1 - std::fabs(dx) / (330 * scale));
        const QPointF c = centre + QPointF(dx, dy);
        // A shaded underside first, then the bright top of the puff.
        QRadialGradient shade(c + QPointF(0, r * 0.35), r);
        shade.setColorAt(0, QColor(196, 212, 232, 200));
        shade.setColorAt(1, QColor(196, 212, 232, 0));
        p.setBrush(shade);
        p.drawEllipse(c + QPointF(0, r * 0.35), r, r * 0.8);
        QRadialGradient g(c - QPointF(r * 0.2, r * 0.3), r * 1.1);
        g.setColorAt(0, QColor(255, 255, 255, 250));
        g.setColorAt(0.6, QColor(250, 252, 255, 215));
        g.setColorAt(1, QColor(240, 246, 255, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r * 0.85);
    }
}

QImage blueSky()
{
    // A new QImage starts with undefined pixels, so the full-size gradient fill comes before
    // anything else.
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(22, 86, 170));
    sky.setColorAt(0.45, QColor(66, 142, 220));
    sky.setColorAt(0.85, QColor(172, 214, 243));
    sky.setColorAt(1, QColor(214, 236, 250));
    p.fillRect(img.rect(), sky);

    // The sun's glow is centred at (1312, 120) with a radius of 420, so it runs past the top and
    // right edges.
    QRadialGradient sun(QPointF(W * 0.82, H * 0.12), 420);
    sun.setColorAt(0, QColor(255, 252, 232, 230));
    sun.setColorAt(0.12, QColor(255, 246, 210, 150));
    sun.setColorAt(1, QColor(255, 246, 210, 0));
    // There is no pen from here on, so the fills have no outline; cloud() relies on this pen
    // state.
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(W * 0.82, H * 0.12), 420, 420);

    QRandomGenerator rng(20240517);
    // The centres and scales are paired by index, and the clouds are drawn in this order because
    // each one takes the generator's next values.
    const QPointF clouds[] = {{260, 210}, {720, 140}, {1180, 300}, {430, 470}, {980, 560}, {1420, 520}, {150, 690}};
    const double scales[] = {1.3, 0.9, 1.5, 1.0, 1.2, 0.8, 0.9};
    for (int i = 0; i < 7; ++i)
        cloud(p, rng, clouds[i], scales[i]);

    // Distant hills along the lower edge.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hill;
        // The far layer's base is at y = 860 and the near layer's at 920; the nearer, darker layer
        // is drawn second so it covers the first.
        const double base = H * (0.86 + layer * 0.06);
        hill.moveTo(0, H);
        hill.lineTo(0, base);
        // Every 40 pixels the edge follows a slow swell of ±30 (a period of about 1445 px on the
        // far layer) plus a ripple of ±18.
        for (int x = 0; x <= W; x += 40)
            hill.lineTo(x, base - 30 * std::sin(x / (230.0 + layer * 90)) - 18 * std::sin(x / 97.0 + layer));
        hill.lineTo(W, H);
        hill.closeSubpath();
        QLinearGradient g(0, base - 60, 0, H);
        g.setColorAt(0, layer == 0 ? QColor(118, 170, 120) : QColor(76, 140, 82));
        g.setColorAt(1, layer == 0 ? QColor(86, 140, 92) : QColor(52, 110, 60));
        p.setBrush(g);
        p.drawPath(hill);
    }
    return img;
}

QImage starryNight()
{
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(4, 7, 22));
    sky.setColorAt(0.6, QColor(14, 22, 58));
    sky.setColorAt(1, QColor(36, 46, 96));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);

    QRandomGenerator rng(19871024);
    // The milky way: a faint band of glow and dust across the sky.
    for (int i = 0; i < 60; ++i) {
        // As t goes from 0 to 1 the band's centre runs from (0, 850) to (1600, 150), from lower
        // left to upper right, with ±80 of scatter. Each blob is very faint (alpha 26), so the
        // glow builds up where blobs overlap.
        const double t = rng.generateDouble();
        const QPointF c(t * W, H * 0.85 - t * H * 0.7 + (rng.generateDouble() - 0.5) * 160);
        const double r = 80 + rng.generateDouble() * 140;
        QRadialGradient g(c, r);
        g.setColorAt(0, QColor(150, 140, 210, 26));
        g.setColorAt(1, QColor(150, 140, 210, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    // 2600 faint dots of dust follow the same diagonal with a wider scatter of ±110 and an alpha
    // of 40 to 119.
    for (int i = 0; i < 2600; ++i) {
        const double t = rng.generateDouble();
        const QPointF c(t * W, H * 0.85 - t * H * 0.7 + (rng.generateDouble() - 0.5) * 220);
        p.setBrush(QColor(220, 220, 255, 40 + rng.bounded(80)));
        p.drawEllipse(c, 0.7, 0.7);
    }
    for (int i = 0; i < 1400; ++i) {
        const QPointF c(rng.generateDouble() * W, rng.generateDouble() * H * 0.9);
        // Cubing the random value keeps most stars small: 0.5 gives a radius of 0.4 + 0.125·1.6 =
        // 0.6, and only values near 1 reach 2.0.
        const double r = 0.4 + std::pow(rng.generateDouble(), 3) * 1.6;
        const int tint = rng.bounded(3);
        const QColor col = tint == 0 ? QColor(255, 244, 220) : tint == 1 ? QColor(210, 225, 255) : QColor(255, 255, 255);
        p.setBrush(QColor(col.red(), col.green(), col.blue(), 120 + rng.bounded(135)));
        p.drawEllipse(c, r, r);
    }
    // A few bright stars with a glow and four rays.
    for (int i = 0; i < 24; ++i) {
        // Bright stars stay in the top 75% of the picture. The pen is set only for the rays and
        // cleared afterwards, so the next glow has no outline.
        const QPointF c(rng.generateDouble() * W, rng.generateDouble() * H * 0.75);
        const double r = 10 + rng.generateDouble() * 18;
        QRadialGradient g(c, r);
        g.setColorAt(0, QColor(255, 255, 255, 240));
        g.setColorAt(0.15, QColor(220, 230, 255, 140));
        g.setColorAt(1, QColor(180, 200, 255, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        QPen ray(QColor(230, 236, 255, 110), 1.1);
        p.setPen(ray);
        p.drawLine(c - QPointF(r * 1.6, 0), c + QPointF(r * 1.6, 0));
        p.drawLine(c - QPointF(0, r * 1.6), c + QPointF(0, r * 1.6));
        p.setPen(Qt::NoPen);
    }
    // Mountain silhouettes.
    QPainterPath ridge;
    // The ridge is drawn last, over the lower end of the milky way, from a base at y = 860.
    ridge.moveTo(0, H);
    ridge.lineTo(0, H * 0.86);
    // The absolute value of the sine gives rounded peaks up to 60 px high, and a ±25 ripple
    // roughens them.
    for (int x = 0; x <= W; x += 20)
        ridge.lineTo(x, H * 0.86 - 60 * std::fabs(std::sin(x / 310.0)) - 25 * std::sin(x / 61.0));
    ridge.lineTo(W, H);
    ridge.closeSubpath();
    p.setBrush(QColor(8, 10, 24));
    p.drawPath(ridge);
    return img;
}

QImage officeDesk()
{
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wood(0, 0, W, H);
    wood.setColorAt(0, QColor(150, 96, 52));
    wood.setColorAt(0.5, QColor(168, 112, 64));
    wood.setColorAt(1, QColor(132, 82, 44));
    p.fillRect(img.rect(), wood);

    QRandomGenerator rng(20080808);
    // The grain of the wood: long wavy lines, darker and lighter.
    for (int i = 0; i < 220; ++i) {
        const double y0 = rng.generateDouble() * H;
        const double amp = 3 + rng.generateDouble() * 9;
        const double freq = 180 + rng.generateDouble() * 260;
        QPainterPath line;
        line.moveTo(0, y0);
        for (int x = 0; x <= W; x += 16)
            line.lineTo(x, y0 + amp * std::sin(x / freq + i));
        const bool dark = rng.bounded(3) != 0;
        p.setPen(QPen(dark ? QColor(96, 56, 26, 40 + rng.bounded(40)) : QColor(200, 146, 92, 30 + rng.bounded(30)),
                      0.8 + rng.generateDouble() * 2.2));
        p.drawPath(line);
    }
    p.setPen(Qt::NoPen);

    // Eight rounded rectangles of alpha 10 are shifted by (10, 14) and grown by i on every side.
    // They overlap most near the shape, so the shadow fades outward. It must be drawn before the
    // object that casts it.
    auto shadow = [&](const QRectF &r, double radius) {
        for (int i = 8; i > 0; --i) {
            p.setBrush(QColor(40, 20, 5, 10));
            p.drawRoundedRect(r.adjusted(-i + 10, -i + 14, i + 10, i + 14), radius + i, radius + i);
        }
    };

    // A keyboard along the top.
    const QRectF kb(430, 60, 760, 230);
    shadow(kb, 16);
    p.setBrush(QColor(58, 62, 70));
    p.drawRoundedRect(kb, 16, 16);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 14; ++col) {
            // At a pitch of 51.5 the fourteenth key ends 22 + 13·51.5 + 44 = 735.5 px into the
            // 760-wide board, and the fifth row ends at 213 of 230.
            const QRectF key(kb.left() + 22 + col * 51.5, kb.top() + 20 + row * 40, 44, 33);
            p.setBrush(QColor(232, 234, 238));
            p.drawRoundedRect(key, 5, 5);
        }
    }

    // An open notebook with ruled lines, slightly turned.
    p.save();
    // The notebook is drawn around its spine at the origin. save() and restore() keep this
    // translation and rotation, and the pens set below, out of the drawing that follows.
    p.translate(330, 560);
    p.rotate(-8);
    const QRectF pageL(-250, -190, 250, 360), pageR(0, -190, 250, 360);
    shadow(pageL.united(pageR), 6);
    for (const QRectF &pg : {pageL, pageR}) {
        p.setBrush(QColor(252, 250, 242));
        p.drawRect(pg);
        p.setPen(QPen(QColor(150, 180, 220), 1.2));
        // Ruled lines run every 24 px, from 50 px below each page's top to 20 px above its bottom.
        for (double y = pg.top() + 50; y < pg.bottom() - 20; y += 24)
            p.drawLine(QPointF(pg.left() + 20, y), QPointF(pg.right() - 20, y));
        p.setPen(Qt::NoPen);
    }
    p.setPen(QPen(QColor(210, 110, 110), 1.5));
    // The red margin line at x = −210 lies 40 px inside the left page's edge.
    p.drawLine(QPointF(-210, -190), QPointF(-210, 170));
    p.setPen(QPen(QColor(60, 60, 80, 200), 2));
    // A few written lines.
    for (int i = 0; i < 6; ++i) {
        QPainterPath hand;
        const double y = -132 + i * 24;
        hand.moveTo(-195, y);
        // The written lines end at −60, −30 or 0 depending on i % 3, so their lengths vary.
        for (int x = -195; x < -60 + (i % 3) * 30; x += 6)
            hand.lineTo(x, y - 3 * std::sin(x / 3.0 + i));
        p.drawPath(hand);
    }
    p.restore();
    p.setPen(Qt::NoPen);

    // A pen beside the notebook.
    p.save();
    p.translate(690, 610);
    p.rotate(28);
    shadow(QRectF(-150, -9, 300, 18), 9);
    p.setBrush(QColor(24, 48, 110));
    // The body runs from −150 to 100 and the black tip from 100 to 150, so the shadow's 300 px
    // length covers both.
    p.drawRoundedRect(QRectF(-150, -9, 250, 18), 9, 9);
    p.setBrush(QColor(200, 170, 90));
    p.drawRect(QRectF(60, -9, 14, 18));
    p.setBrush(QColor(40, 40, 40));
    QPolygonF tip;
    tip << QPointF(100, -9) << QPointF(150, 0) << QPointF(100, 9);
    p.drawPolygon(tip);
    p.restore();

    // A cup of tea with its saucer.
    const QPointF cup(1270, 640);
    for (int i = 10; i > 0; --i) {
        p.setBrush(QColor(40, 20, 5, 12));
        // Ten rings of alpha 12, offset by (14, 18), give the cup a soft shadow.
        p.drawEllipse(cup + QPointF(14, 18), 150 + i, 150 + i);
    }
    p.setBrush(QColor(246, 246, 244));
    // The circles are nested from the outside in: the saucer (150), the cup's rim (104), the
    // inside (92) and the tea (78). The handle then starts at 88, inside the saucer, on the right.
    p.drawEllipse(cup, 150, 150);
    p.setBrush(QColor(226, 228, 230));
    p.drawEllipse(cup, 104, 104);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(cup, 92, 92);
    QRadialGradient tea(cup - QPointF(20, 20), 90);
    tea.setColorAt(0, QColor(196, 150, 60));
    tea.setColorAt(1, QColor(140, 92, 30));
    p.setBrush(tea);
    p.drawEllipse(cup, 78, 78);
    p.setBrush(QColor(246, 246, 244));
    p.drawRoundedRect(QRectF(cup.x() + 88, cup.y() - 18, 62, 36), 18, 18);

    // Sticky notes.
    const struct {
        QPointF at;
        double angle;
        QColor colour;
    } notes[] = {{{1060, 250}, 6, QColor(255, 236, 120)}, {{1210, 330}, -5, QColor(255, 196, 150)}};
    for (const auto &n : notes) {
        p.save();
        p.translate(n.at);
        p.rotate(n.angle);
        shadow(QRectF(-70, -70, 140, 140), 2);
        p.setBrush(n.colour);
        p.drawRect(QRectF(-70, -70, 140, 140));
        p.setPen(QPen(QColor(120, 90, 40, 150), 2));
        // Each of the three lines is 14 px shorter than the one above it.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(-48, -30 + i * 26), QPointF(30 - i * 14, -30 + i * 26));
        p.setPen(Qt::NoPen);
        p.restore();
    }
    return img;
}

} // namespace

void writeBackgroundPictures(const QString &folder)
{
    const QStringList names = backgroundPictureNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString path = folder + u'/' + names[i];
        // A picture cut short by an interrupted installation is made again.
        if (QFileInfo::exists(path) && !QImageReader(path).read().isNull())
            continue;
        // The index picks the painter: the first name gets blueSky, the second starryNight and
        // every further name officeDesk.
        const QImage img = i == 0 ? blueSky() : i == 1 ? starryNight() : officeDesk();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool encoded = img.save(&buffer, "JPG", 88);
        // Pictures are written with ownerOnly false, which gives mode 0644. A failed JPEG encoding
        // and a failed write lead to the same exception, whose message names only the path.
        const QString failure = encoded ? writeFileAtomically(path, bytes, false) : QStringLiteral("JPEG");
        if (!failure.isEmpty()) {
            throw InstallationError(
                QStringLiteral("不能写入背景图片“%1”。").arg(QDir::toNativeSeparators(path)));
        }
    }
}

} // namespace pelora::data
