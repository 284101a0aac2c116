/*
 * Lays out three print forms for one person on a PrintDocument: the archive card, the attendance
 * sheet and the renewal/termination confirmation form. Their data is read through a
 * data::Connection. renderPersonForm picks the form by its kind, reads the data, and then lays the
 * form out. It catches database failures and returns them as text, while the form is still laid
 * with whatever was read. Each lay function sets the page setup, header and footer, calls
 * doc.start(), then adds its items; the archive card and the renewal form add their frame last.
 * Positions are twips from the margins, and mm() converts millimetres.
 */
#include "reports/person_forms.h"

#include "data/db_error.h"
#include "data/log.h"
#include "reports/report_kinds.h"
#include "shell/fonts.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>

namespace pelora::reports {

namespace {

// Turns the UTF-16 literals of the tables below, and the kind names, into QStrings.
QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// All text of the forms uses SongTi at the given size.
QFont bodyFont(double points, bool bold = false)
{
    QFont f = shell::songTi(points);
    f.setBold(bold);
    return f;
}

// A text in its box: left-aligned after the inset, vertically centred.
void boxText(PrintDocument &doc, const QRectF &box, const QString &text, const QFont &font, bool wrap = false)
{
    if (text.isEmpty())
        return;
    // The inset applies only left and right; the text is centred on the full box height.
    const QRectF inner = box.adjusted(BoxInset, 0, -BoxInset, 0);
    doc.text(inner, text, TextFormat{font, Qt::AlignLeft | Qt::AlignVCenter, wrap, Qt::black});
}

// The frame along the four margins of every page.
void frameEveryPage(PrintDocument &doc)
{
    // Runs after all content, since forEachPage reaches only the pages that exist by then. It
    // draws the text area's rectangle on the Overlay layer with a pen of 30.
    const QRectF area = doc.setup().textArea();
    doc.forEachPage([&](Page &page, int, int) {
        page.items.push_back({Layer::Overlay, RectItem{area, {}, Qt::black, 30}});
    });
}

void setUpHeaderAndFooter(PrintDocument &doc, const QString &title, const QString &companyName)
{
    QFont heading = shell::kaiTi(18);
    heading.setBold(true);
    doc.setHeader(u'|' + title, heading);
    doc.setFooter(reportFooter(companyName), shell::kaiTi(9));
}

// --- the basic block of the archive card ------------------------------------------------

constexpr double RowHeight = 360;
// Nine rows of 360. baseTable draws at fixed places without moving the position, so layArchiveCard
// moves it below this height.
constexpr double BlockHeight = 9 * RowHeight;
constexpr double PhotoColumn = 1871.1; // 33 mm
constexpr double InnerPen = 10;
constexpr double FramePen = 30;
// The room above and below a section's title.
constexpr double SectionGap = 90;

// text is the bold label when label is set; otherwise it is the key looked up in
// ArchiveCard::basic, so it must match a column name that the basic SELECT of readArchiveCard
// returns. x and width are measured from the left margin.
struct Cell {
    int row;
    double x;
    double width;
    const char16_t *text;
    bool label; // a fixed text in bold; otherwise the column whose value is written
};

// The labels and values of the basic block, row by row.
constexpr Cell kCells[] = {
    {0, 0, 1134, u"员工编号", true},       {0, 1134, 1247.4, u"员工编号", false},
    {0, 2381.4, 1304.1, u"姓名", true},    {0, 3685.5, 1417.5, u"姓名", false},
    {0, 5103, 567, u"性别", true},         {0, 5670, 623.7, u"性别", false},
    {0, 6350.4, 680.4, u"民族", true},     {0, 6974.1, 1644.3, u"民族", false},

    {1, 0, 1134, u"出生日期", true},       {1, 1134, 1247.4, u"出生日期", false},
    {1, 2381.4, 623.7, u"年龄", true},     {1, 3005.1, 623.7, u"年龄", false},
    {1, 3685.5, 793.8, u"婚否", true},     {1, 4479.3, 623.7, u"婚姻状况", false},
    {1, 5103, 567, u"籍贯", true},         {1, 5670, 2948.4, u"籍贯", false},

    {2, 0, 1134, u"文化程度", true},       {2, 1134, 1247.4, u"学历", false},
    {2, 2381.4, 1304.1, u"政治面貌", true}, {2, 3685.5, 1417.5, u"政治面貌", false},
    {2, 5670, 623.7, u"电话", true},       {2, 6293.7, 2324.7, u"电话", false},

    {3, 0, 1474.2, u"参加工作时间", true}, {3, 1474.2, 1474.2, u"参加工作日期", false},
    {3, 2891.7, 1190.7, u"工龄", true},    {3, 4082.4, 1190.7, u"工龄", false},
    {3, 5670, 623.7, u"手机", true},       {3, 6293.7, 2324.7, u"手机", false},

    {4, 0, 1474.2, u"入本单位时间", true}, {4, 1474.2, 1474.2, u"进本单位日期", false},
    {4, 2914.38, 1190.7, u"本单位工龄", true}, {4, 4082.4, 1190.7, u"本单位工龄", false},
    {4, 5670, 623.7, u"Email", true},      {4, 6293.7, 2381.4, u"EMAIL", false},

    {5, 0, 1134, u"家庭住址", true},       {5, 1134, 2494.8, u"家庭住址", false},
    {5, 3628.8, 963.9, u"员工类别", true}, {5, 4592.7, 1587.6, u"员工类别", false},
    {5, 6180.3, 963.9, u"毕业日期", true}, {5, 7172.55, 1502.55, u"毕业日期", false},

    {6, 0, 1134, u"毕业院校", true},       {6, 1134, 2494.8, u"毕业院校", false},
    {6, 3628.8, 963.9, u"专业", true},     {6, 4592.7, 2154.6, u"专业", false},
    {6, 6747.3, 737.1, u"身份证", true},   {6, 7484.4, 3061.8, u"身份证", false},

    {7, 0, 1134, u"职 务", true},          {7, 1134, 793.8, u"部门", true},
    {7, 1927.8, 2381.4, u"部门名称", false}, {7, 4309.2, 935.55, u"雇用性质", true},
    {7, 5244.75, 2211.3, u"雇用性质", false}, {7, 7456.05, 1219.05, u"职称", true},
    {7, 8675.1, 1871.1, u"职称", false},

    {8, 0, 1134, u"信 息", true},          {8, 1134, 793.8, u"职务", true},
    {8, 1927.8, 2381.4, u"担任职务", false}, {8, 4309.2, 935.55, u"离退日期", true},
    {8, 7456.05, 1219.05, u"特长", true},
};

// The columns whose values fall back to 9 pt, with the width of their box.
struct FallBack {
    const char16_t *column;
    double width;
};
// These widths repeat those of the matching value cells in kCells and have to change with them.
constexpr FallBack kFallBacks[] = {{u"家庭住址", 2494.8}, {u"毕业院校", 2494.8}, {u"EMAIL", 2381.4}};

// The grid lines of the block; R is the right edge, P the left edge of the
// photo column. Each line is {x1, y1, x2, y2}, where a coordinate below
// zero stands for R (-1) or P (-2).
constexpr double R = -1;
// R and P can serve as markers only because every real coordinate in kGrid is zero or more.
constexpr double P = -2;
struct GridLine {
    double x1, y1, x2, y2;
};
constexpr GridLine kGrid[] = {
    {0, 360, P, 360},      {0, 720, P, 720},      {0, 1800, P, 1800},
    {0, 1080, 5103, 1080}, {5670, 1080, P, 1080}, {0, 1440, 5103, 1440}, {5670, 1440, P, 1440},
    {0, 2160, R, 2160},    {0, 2520, R, 2520},    {0, 3240, R, 3240},    {1134, 2880, R, 2880},
    {1134, 0, 1134, 1080}, {1134, 1800, 1134, 3240},
    {2381.4, 0, 2381.4, 1080}, {3685.5, 0, 3685.5, 1080},
    {5103, 0, 5103, 1800}, {5670, 0, 5670, 1800},
    {6293.7, 0, 6293.7, 360}, {6293.7, 720, 6293.7, 1800},
    {6974.1, 0, 6974.1, 360},
    {P, 0, P, 2160},
    {3005.1, 360, 3005.1, 720}, {4422.6, 360, 4422.6, 720},
    {1474.2, 1080, 1474.2, 1800}, {2948.4, 1080, 2948.4, 1800}, {4025.7, 1080, 4025.7, 1800},
    {3628.8, 1800, 3628.8, 2520}, {4592.7, 1800, 4592.7, 2520},
    {6180.3, 1800, 6180.3, 2160}, {7144.2, 1800, 7144.2, 2160},
    {6690.6, 2160, 6690.6, 2520},
    {7541.1, 2160, 7541.1, 3240},
    {1927.8, 2520, 1927.8, 3240}, {4309.2, 2520, 4309.2, 3240}, {5244.75, 2520, 5244.75, 3240},
    {8731.8, 2520, 8731.8, 3240},
};

// The photo box lies at a fixed x from the left margin, not at P.
const QRectF kPhoto(8788.5, 0, 1701, 2160); // 30 mm by 1.5 inch

QImage readPhoto(const QString &file)
{
    // A blank path, or a file that is missing or unreadable, gives a null image with nothing
    // noted. Only a file that fails to decode is noted, and its null image is returned as well.
    if (file.trimmed().isEmpty())
        return {};
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        return {};
    QImageReader reader(file);
    // Applies the orientation that the image file records, so a rotated camera photo prints
    // upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        data::notePassedOver("archive card photo", reader.errorString());
    return image;
}

void baseTable(PrintDocument &doc, const ArchiveCard &card)
{
    const PageSetup &s = doc.setup();
    const double left = s.margins.left;
    const double top = s.margins.top;
    // right is the width of the text area, measured from the left margin like every x here.
    const double right = s.textWidth();
    const double photoLeft = right - PhotoColumn;

    // The photo, kept in its proportions and centred in its box.
    if (const QImage photo = readPhoto(card.photoFile); !photo.isNull()) {
        QSizeF size = photo.size();
        // Example: a 3000 × 4000 photo scales by the smaller ratio, 2160 / 4000, to 1620 × 2160.
        // It then sits (1701 − 1620) / 2 = 40.5 in from the box's left edge.
        size.scale(kPhoto.size(), Qt::KeepAspectRatio);
        const QRectF box(left + kPhoto.x() + (kPhoto.width() - size.width()) / 2,
                         top + kPhoto.y() + (kPhoto.height() - size.height()) / 2, size.width(), size.height());
        doc.picture(box, photo);
    }

    // Maps the markers R and P to the right edge and to the photo column's left edge; other values
    // pass unchanged.
    auto at = [&](double v) { return v == R ? right : v == P ? photoLeft : v; };
    for (const GridLine &g : kGrid)
        doc.line(QLineF(left + at(g.x1), top + g.y1, left + at(g.x2), top + g.y2), InnerPen);

    const QFont label = bodyFont(10, true);
    for (const Cell &cell : kCells) {
        // Where a grid line crosses the left half of a box, its text begins
        // after the line.
        double from = cell.x;
        const double rowTop = cell.row * RowHeight;
        for (const GridLine &g : kGrid) {
            const double x = at(g.x1);
            // Only vertical lines that span the whole row count, lying strictly right of the
            // cell's start and no further than its middle. Example: 本单位工龄 starts at 2914.38 with
            // width 1190.7; the line at 2948.4 spans rows 3 and 4 and lies before 3509.73, so the
            // text starts at 2948.4 and the box ends at 4105.08.
            if (g.x1 == g.x2 && g.y1 <= rowTop && g.y2 >= rowTop + RowHeight && x > cell.x + 0.5
                && x <= cell.x + cell.width / 2)
                from = std::max(from, x);
        }
        const QRectF box(left + from, top + rowTop, cell.x + cell.width - from, RowHeight);
        if (cell.label) {
            boxText(doc, box, str(cell.text), label);
            continue;
        }
        const QString column = str(cell.text);
        const QString value = card.basic.value(column);
        const bool wrapped = column == u"EMAIL";
        // The size comes from the column's fall-back rule and is picked before the empty check;
        // only EMAIL wraps on the first try.
        const QFont font = bodyFont(cardValuePointSize(column, value));
        const QRectF inner = box.adjusted(BoxInset, 0, -BoxInset, 0);
        if (value.isEmpty())
            continue;
        TextItem item = layoutText(inner, value, TextFormat{font, Qt::AlignLeft | Qt::AlignVCenter, wrapped, Qt::black});
        // A value that does not fit even so is written smaller, on two lines
        // where it needs them, rather than cut off at the lines of its box.
        for (double points = pointSizeOf(font) - 0.5; item.clip && points >= 5; points -= 0.5)
            item = layoutText(inner, value, TextFormat{bodyFont(points), Qt::AlignLeft | Qt::AlignVCenter, true, Qt::black});
        if (item.clip)
            item = layoutText(inner, value, TextFormat{font, Qt::AlignLeft | Qt::AlignVCenter, wrapped, Qt::black});
        // The item laid above goes straight onto the current page, so the size found by the loop
        // is the one printed.
        doc.pageItems(doc.currentPage()).items.push_back({Layer::Content, std::move(item)});
    }
    // "联系方式" stands in the merged cell of rows 2 to 4, one character below the other.
    const QRectF contact(left + 5216.4, top + 540, 340.2, 1440);
    doc.text(contact, QStringLiteral("联系方式"),
             TextFormat{label, Qt::AlignHCenter | Qt::AlignVCenter, true, Qt::black});
}

// The text area less the room kept from the frame.
QRectF indented(const PageSetup &s, double y, double height)
{
    return QRectF(s.margins.left + BoxInset, y, s.textWidth() - 2 * BoxInset, height);
}

// A section title in bold at the current position.
void titleLine(PrintDocument &doc, const QString &title)
{
    const QFont bold = bodyFont(10, true);
    const TextMeasure b(bold);
    // The line is one bold line high; the position then moves by the bold font's line step.
    doc.text(indented(doc.setup(), doc.y(), b.height()), title,
             TextFormat{bold, Qt::AlignLeft | Qt::AlignTop, false, Qt::black});
    doc.moveDown(b.lineStep());
}

// A long text from the current position across the text area, continuing
// on new pages.
void indentedParagraph(PrintDocument &doc, const QString &text, const QFont &font)
{
    const TextMeasure m(font);
    const PageSetup &s = doc.setup();
    const double bottom = s.pageHeight() - s.margins.bottom;
    const double width = s.textWidth() - 2 * BoxInset;
    for (const TextLine &l : m.breakLines(text, width, true, Qt::AlignLeft)) {
        // The check on the top margin keeps a line that already starts at the top of a page from
        // forcing page after page.
        if (doc.y() + m.height() > bottom && doc.y() > s.margins.top) {
            // Clear of the frame on the next page, as below the rule on the first.
            doc.newPage();
            doc.moveDown(SectionGap);
        }
        // Blank lines of the text print nothing but still take their line step.
        if (!l.text.isEmpty())
            doc.text(indented(s, doc.y(), m.height()), l.text,
                     TextFormat{font, Qt::AlignLeft | Qt::AlignTop, false, Qt::black});
        doc.moveDown(m.lineStep());
    }
}

// A titled table of the card; the title goes with the header row and at
// least one row onto the page.
void newRend(PrintDocument &doc, const CardSection &section)
{
    const QFont body = bodyFont(10);
    const QFont bold = bodyFont(10, true);
    const TextMeasure m(body);
    const TextMeasure b(bold);
    const PageSetup &s = doc.setup();
    const double bottom = s.pageHeight() - s.margins.bottom;
    const double extra = m.width(QStringLiteral("A")) / 2;
    // The room counted is the two gaps and the title, two bold rows at 1.4 times their height, the
    // header's extra height, and one body row at 1.4. If that does not fit and the position is
    // below the top margin, the section starts a new page.
    const double need = SectionGap + b.lineStep() + SectionGap + 2 * (b.height() * 1.4) + extra + m.height() * 1.4;
    if (doc.y() + need > bottom && doc.y() > s.margins.top)
        doc.newPage();

    doc.moveDown(SectionGap);
    titleLine(doc, section.title);
    doc.moveDown(SectionGap);

    TableDefinition t;
    t.captions = section.rows.columnNames();
    for (double w : section.widths)
        t.columns.push_back({w, Qt::AlignLeft | Qt::AlignVCenter});
    // Columns beyond the given widths get width 0; widths beyond the captions are dropped.
    t.columns.resize(t.captions.size(), {0, Qt::AlignLeft | Qt::AlignVCenter});
    const data::ResultSet &rows = section.rows;
    t.rows = std::max(1, rows.rowCount()); // no rows: the captions over one empty row
    // With no rows, the table's single row is blank in every column.
    t.cell = [&rows](int r, int c) { return r < rows.rowCount() ? rows.text(r, c) : QString(); };
    t.font = body;
    t.headerFill = QColor(255, 255, 192);
    t.headerExtraHeight = extra;
    t.lineColor = Qt::black;
    t.penWidth = 0;
    doc.table(t);
}

void resumeSection(PrintDocument &doc, const QString &resume)
{
    const QFont bold = bodyFont(10, true);
    const TextMeasure b(bold);
    const PageSetup &s = doc.setup();
    const double bottom = s.pageHeight() - s.margins.bottom;
    // The title and the first line of the text together.
    if (doc.y() + SectionGap + 2 * b.lineStep() + SectionGap > bottom && doc.y() > s.margins.top)
        doc.newPage();
    doc.moveDown(SectionGap);
    titleLine(doc, QStringLiteral("个  人  简  历"));
    // The rule runs across the whole text width from the margin, unlike the indented text.
    doc.line(QLineF(s.margins.left, doc.y(), s.margins.left + s.textWidth(), doc.y()), InnerPen);
    doc.moveDown(SectionGap);
    // An empty resume leaves only the title and the rule.
    if (!resume.isEmpty())
        indentedParagraph(doc, resume, bodyFont(10));
}

data::ResultSet readSection(data::Connection &c, const QString &select, const QString &employeeNo, QString &error)
{
    // A failed query gives an empty ResultSet. error keeps only the first failure, so later
    // failures of the same card do not replace it.
    try {
        return c.select(data::Query(select, {employeeNo}));
    } catch (const data::DbError &e) {
        if (error.isEmpty())
            error = e.description();
        return {};
    }
}

// The captions of a section that could not be read.
data::ResultSet emptySection(const QStringList &captions)
{
    std::vector<data::ColumnInfo> columns;
    for (const QString &caption : captions) {
        data::ColumnInfo info;
        info.name = caption;
        columns.push_back(info);
    }
    // A result with these captions and no rows, which newRend lays as one empty row.
    return data::ResultSetBuilder(std::move(columns)).take();
}

// --- the confirmation form ------------------------------------------------------------

double mm(double v)
{
    return v * TwipsPerMm;
}

} // namespace

bool isPersonFormKind(const QString &kind)
{
    // Only the three kinds that renderPersonForm lays out.
    return kind == str(ArchiveCardKind) || kind == str(AttendanceSheetKind) || kind == str(RenewalFormKind);
}

QString personFormTitle(const QString &kind)
{
    if (kind == str(ArchiveCardKind))
        return QStringLiteral("员工人事档案表");
    if (kind == str(AttendanceSheetKind))
        return QStringLiteral("考勤采集表");
    // The renewal form, and any other kind, take the kind's own text as the title.
    return kind;
}

// --- the archive card -------------------------------------------------------------

ArchiveCard readArchiveCard(data::Connection &c, const QString &employeeNo)
{
    ArchiveCard card;
    static const QStringList basicColumns = {
        QStringLiteral("员工编号"), QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("民族"),
        QStringLiteral("出生日期"), QStringLiteral("年龄"), QStringLiteral("婚姻状况"), QStringLiteral("籍贯"),
        QStringLiteral("学历"), QStringLiteral("政治面貌"), QStringLiteral("电话"), QStringLiteral("参加工作日期"),
        QStringLiteral("工龄"), QStringLiteral("手机"), QStringLiteral("进本单位日期"), QStringLiteral("本单位工龄"),
        QStringLiteral("EMAIL"), QStringLiteral("家庭住址"), QStringLiteral("员工类别"), QStringLiteral("毕业日期"),
        QStringLiteral("毕业院校"), QStringLiteral("专业"), QStringLiteral("身份证"), QStringLiteral("雇用性质"),
        QStringLiteral("职称"), QStringLiteral("担任职务"), QStringLiteral("照片"), QStringLiteral("个人简历")};
    // Every column is read with the 基本表 prefix and followed by a comma, which the trailing
    // 部门表.部门名称 closes. Because the join is a left join, 部门名称 stays empty for an employee without a
    // matching department.
    QString select = QStringLiteral("SELECT ");
    for (const QString &column : basicColumns)
        select += QStringLiteral("基本表.") + column + QStringLiteral(", ");
    select += QStringLiteral("部门表.部门名称 FROM 基本表 LEFT JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码 "
                             "WHERE 基本表.员工编号 = ?");
    const data::ResultSet basic = readSection(c, select, employeeNo, card.error);
    // Only the first row is used. With none, found stays false and the basic values stay empty,
    // yet the sections below are still read.
    if (basic.rowCount() > 0) {
        card.found = true;
        for (int col = 0; col < basic.columnCount(); ++col)
            card.basic.insert(basic.column(col).name, basic.text(0, col));
        // 照片 and 个人简历 leave the map, so basic keeps only the values that the cells look up.
        card.photoFile = card.basic.take(QStringLiteral("照片"));
        card.resume = card.basic.take(QStringLiteral("个人简历"));
    }

    // The five-column sections get five equal columns, each 6 less than a fifth of the card's text
    // width.
    const double fifth = archiveCardSetup().textWidth() / 5 - 6;
    const std::vector<double> fifths(5, fifth);
    struct Definition {
        const char16_t *title;
        const char16_t *select;
        std::vector<double> widths;
    };
    const Definition definitions[] = {
        {u"合同签订情况",
         u"SELECT 首次签订日期, 续签次数, 续签年数, 最后到期日期, 合同类别 FROM 合同表 WHERE 员工编号 = ?", fifths},
        {u"家庭成员与社会关系",
         u"SELECT 成员姓名, 与本人关系, 出生日期_ AS 出生日期, 工作单位, 担任职务, 政治面貌, 联系电话 "
         u"FROM 家庭成员与社会关系表 WHERE 员工编号 = ? ORDER BY id",
         {1000, 1200, 1200, 3200, 1160, 1230, 1560}},
        {u"工 作 历 程",
         u"SELECT 服务机构, 担任职务, 工作内容, 起始日期, 终止日期, 工资待遇, 离职原因 "
         u"FROM 工作经历表 WHERE 员工编号 = ? ORDER BY 终止日期, id",
         {2800, 1100, 1510, 1200, 1200, 1000, 1730}},
        {u"教育训练与培训记录",
         u"SELECT 开始日期, 结束日期, 培训课程, 培训单位, 培训方法, 培训结果, 培训经费 "
         u"FROM 培训管理 WHERE 员工编号 = ? ORDER BY 开始日期, ID",
         {1200, 1200, 2800, 2020, 1220, 1000, 1100}},
        {u"本单位工作调动",
         u"SELECT 变动日期, 变更说明, 原部门, 部门 AS 新部门, 原职务, 职务 AS 新职务 "
         u"FROM 调动记录 WHERE 员工编号 = ? ORDER BY 变动日期, ID",
         {1550, 1550, 2200, 2200, 1520, 1520}},
        {u"奖 惩 情 况",
         u"SELECT 奖惩日期, 奖惩类别, 提案人, 事件发生日期, 奖惩说明 FROM 奖惩表 WHERE 员工编号 = ? "
         u"ORDER BY 奖惩日期, IDD",
         fifths},
    };
    for (const Definition &d : definitions) {
        CardSection section{str(d.title), {}, d.widths};
        const QString sql = str(d.select);
        section.rows = readSection(c, sql, employeeNo, card.error);
        // A failed query leaves no columns. A query that ran without rows keeps its columns and is
        // laid as its captions over an empty row.
        if (section.rows.columnCount() == 0) {
            // The captions as the query names them, over one empty row.
            const QString list = sql.mid(7, sql.indexOf(QStringLiteral(" FROM ")) - 7);
            QStringList captions;
            for (QString item : list.split(u',')) {
                item = item.trimmed();
                const qsizetype as = item.indexOf(QStringLiteral(" AS "));
                captions << (as >= 0 ? item.mid(as + 4) : item);
            }
            section.rows = emptySection(captions);
        }
        card.sections.push_back(std::move(section));
    }
    return card;
}

PageSetup archiveCardSetup()
{
    PageSetup s;
    s.orientation = QPageLayout::Portrait;
    s.margins = {mm(11.75), mm(34), mm(11.75), mm(34)};
    return s;
}

double cardValuePointSize(const QString &column, const QString &value)
{
    // Only the three fall-back columns can drop to 9 pt, and only when their text at 10 pt is
    // wider than the box less both insets.
    for (const FallBack &f : kFallBacks)
        if (column == QStringView(f.column))
            return TextMeasure(bodyFont(10)).width(value) > f.width - 2 * BoxInset ? 9 : 10;
    return 10;
}

void layArchiveCard(PrintDocument &doc, const ArchiveCard &card, const QString &companyName)
{
    // The setup, header and footer are set before doc.start(); the frame is added last, once all
    // pages exist.
    doc.setSetup(archiveCardSetup());
    setUpHeaderAndFooter(doc, personFormTitle(str(ArchiveCardKind)), companyName);
    doc.start();
    baseTable(doc, card);
    // The sections start directly below the nine rows of the basic block.
    doc.setY(doc.setup().margins.top + BlockHeight);
    for (const CardSection &section : card.sections)
        newRend(doc, section);
    resumeSection(doc, card.resume);
    frameEveryPage(doc);
}

// --- the attendance sheet --------------------------------------------------------

std::vector<AttendanceEntry> attendanceEntries(const data::ResultSet &list)
{
    // When either caption is missing, columns 0 and 1 are used instead, and a column past the
    // list's width gives empty texts. Example: a one-column list gives numbers from column 0 and
    // empty names.
    int number = list.columnIndex(u"员工编号");
    int name = list.columnIndex(u"姓名");
    if (number < 0 || name < 0) {
        number = 0;
        name = 1;
    }
    std::vector<AttendanceEntry> out;
    out.reserve(list.rowCount());
    for (int r = 0; r < list.rowCount(); ++r)
        out.push_back({number < list.columnCount() ? list.text(r, number) : QString(),
                       name < list.columnCount() ? list.text(r, name) : QString()});
    return out;
}

QStringList attendanceCaptions(int attendanceDay)
{
    // Only days 1 to 31 are taken; any other value starts at 1. The 31 day columns begin at that
    // day and wrap, so 26 gives 26 to 31, then 1 to 25.
    const int first = attendanceDay >= 1 && attendanceDay <= 31 ? attendanceDay : 1;
    QStringList c = {QStringLiteral("序号"), QStringLiteral("员工编号"), QStringLiteral("姓名")};
    for (int i = 0; i < 31; ++i)
        c << QString::number((first - 1 + i) % 31 + 1);
    // 3 + 31 + 5 = 39 captions in all.
    c << QStringLiteral("事假") << QStringLiteral("病假") << QStringLiteral("出勤") << QStringLiteral("加班")
      << QStringLiteral("合计");
    return c;
}

PageSetup attendanceSheetSetup()
{
    PageSetup s;
    s.orientation = QPageLayout::Landscape;
    s.margins.left = mm(10);
    s.margins.right = mm(8);
    return s;
}

void layAttendanceSheet(PrintDocument &doc, const std::vector<AttendanceEntry> &entries, const QString &department,
                        int attendanceDay, const QString &companyName)
{
    doc.setSetup(attendanceSheetSetup());
    setUpHeaderAndFooter(doc, personFormTitle(str(AttendanceSheetKind)), companyName);
    doc.start();
    const double bodyPoints = 10;
    TableDefinition t;
    t.captions = attendanceCaptions(attendanceDay);
    // The first three columns take 550 + 1050 + 900 = 2500; the 31 days and 5 totals share the
    // rest equally.
    const double day = (doc.setup().textWidth() - 2500) / 36;
    t.columns = {{550, Qt::AlignRight | Qt::AlignVCenter},
                 {1050, Qt::AlignLeft | Qt::AlignVCenter},
                 {900, Qt::AlignLeft | Qt::AlignVCenter}};
    t.columns.resize(t.captions.size(), {day, Qt::AlignHCenter | Qt::AlignVCenter});
    // No entries give a table of captions only; the day and total cells are always blank.
    t.rows = static_cast<int>(entries.size());
    t.cell = [&entries](int r, int c) {
        switch (c) {
        case 0: return QString::number(r + 1);
        case 1: return entries[r].number;
        case 2: return entries[r].name;
        default: return QString();
        }
    };
    t.font = bodyFont(bodyPoints);
    t.headerFill = QColor(255, 255, 192);
    t.headerExtraHeight = TextMeasure(t.font).width(QStringLiteral("A")) / 2;
    t.lineColor = Qt::black;
    doc.table(t);

    // Above the top margin of every page: the department and the page number.
    const TextMeasure m(bodyFont(bodyPoints - 1));
    const PageSetup &s = doc.setup();
    // The band lies just above the top margin and is one 9 pt line high.
    const QRectF band(s.margins.left, s.margins.top - m.height(), s.textWidth(), m.height());
    doc.forEachPage([&](Page &page, int i, int n) {
        // Whatever the page held on the PageNumbers layer is removed first. Each page then carries
        // just the department on the left and 第 i 页 总 n 页 on the right.
        page.removeLayer(Layer::PageNumbers);
        const QString number = u'第' + QString::number(i + 1) + QStringLiteral("页  总") + QString::number(n) + u'页';
        page.items.push_back({Layer::PageNumbers, layoutText(band, QStringLiteral("部门：") + department,
                                                             {m.font(), Qt::AlignLeft | Qt::AlignTop, false, Qt::black})});
        page.items.push_back(
            {Layer::PageNumbers, layoutText(band, number, {m.font(), Qt::AlignRight | Qt::AlignTop, false, Qt::black})});
    });
}

// --- the renewal/termination confirmation form ---------------------------------------

RenewalForm readRenewalForm(data::Connection &c, const QString &employeeNo)
{
    RenewalForm form;
    // Because of the inner join with 合同表, an employee without a contract row is not found.
    // Database errors are not caught here; renderPersonForm catches them.
    const data::ResultSet rs = c.select(data::Query(
        QStringLiteral("SELECT 部门表.部门名称, 基本表.员工编号, 基本表.姓名, 基本表.职位, 合同表.最后到期日期 "
                       "FROM 合同表 INNER JOIN 基本表 ON 合同表.员工编号 = 基本表.员工编号 "
                       "LEFT JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码 WHERE 合同表.员工编号 = ?"),
        {employeeNo}));
    if (rs.rowCount() == 0)
        return form;
    // Only the first row is read when the employee has several contract rows.
    form.found = true;
    form.department = rs.text(0, 0);
    form.employeeNo = rs.text(0, 1);
    form.name = rs.text(0, 2);
    form.position = rs.text(0, 3);
    form.expires = rs.text(0, 4);
    return form;
}

PageSetup renewalFormSetup()
{
    PageSetup s;
    s.orientation = QPageLayout::Portrait;
    s.margins = {mm(25), mm(34.5), mm(24), mm(34.5)};
    return s;
}

void layRenewalForm(PrintDocument &doc, const RenewalForm &form, const QString &companyName)
{
    doc.setSetup(renewalFormSetup());
    setUpHeaderAndFooter(doc, personFormTitle(str(RenewalFormKind)), companyName);
    doc.start();
    const PageSetup &s = doc.setup();
    const double left = s.margins.left;
    const double top = s.margins.top;
    // right is the text width. Positions below are millimetres from the top-left corner of the
    // margins, converted by mm().
    const double right = s.textWidth();
    // A box never reaches past the right edge (the option and tick boxes
    // near it are given a little wider than the room there).
    auto box = [&](double x, double y, double w, double h) {
        return QRectF(left + mm(x), top + mm(y), std::min(mm(w), right - mm(x)), mm(h));
    };
    auto valueBox = [&](double y, double h) {
        return QRectF(left + mm(46), top + mm(y), right - mm(46), mm(h));
    };
    // y is in millimetres, but x1 and x2 are already in document units, which is why callers pass
    // right and mm(46).
    auto hline = [&](double y, double x1, double x2) {
        doc.line(QLineF(left + x1, top + mm(y), left + x2, top + mm(y)), InnerPen);
    };
    auto vline = [&](double x, double y1, double y2) {
        doc.line(QLineF(left + mm(x), top + mm(y1), left + mm(x), top + mm(y2)), InnerPen);
    };

    // Inner lines.
    for (double y : {8, 16, 24, 32, 48, 56, 68, 100, 108, 116, 156, 180, 204, 228})
        hline(y, 0, right);
    // This rule spans only the value column. The two verticals split 32 to 48 mm into the cells of
    // the three contract types.
    hline(40, mm(46), right);
    vline(46, 0, 228);
    vline(86, 32, 48);
    vline(126, 32, 48);

    // Labels.
    const QFont label = bodyFont(10, true);
    const QFont plain = bodyFont(10);
    auto labelAt = [&](const QRectF &r, const char16_t *text, bool wrap = false) {
        boxText(doc, r, str(text), label, wrap);
    };
    labelAt(box(0, 0, 46, 8), u"部    门");
    labelAt(box(0, 8, 46, 8), u"员工编号");
    labelAt(box(0, 16, 46, 8), u"姓    名");
    labelAt(box(0, 24, 46, 8), u"职    位");
    labelAt(box(3, 32, 40, 16), u"合同类别(在所需合同类别上打勾)", true);
    labelAt(box(0, 48, 46, 8), u"原合同到期日期");
    labelAt(box(0, 56, 46, 6), u"是否续签");
    labelAt(box(0, 62, 46, 6), u"( 打勾 )");
    labelAt(box(0, 70, 46, 24), u"续签/终止合同原因", true);
    labelAt(box(0, 100, 46, 8), u"合同终止");
    labelAt(box(0, 108, 46, 8), u"员工确认签字、日期");
    labelAt(box(5, 116, 36, 40), u"上级主管对其工作表现评价", true);
    labelAt(box(0, 156, 46, 24), u"部门经理意见", true);
    labelAt(box(0, 180, 46, 24), u"人事部意见", true);
    labelAt(box(0, 204, 46, 24), u"总经理意见、日期", true);

    // The fixed texts of the value column.
    auto fixedAt = [&](const QRectF &r, const char16_t *text) { boxText(doc, r, str(text), plain); };
    fixedAt(box(46, 32, 37, 8), u"劳动合同");
    fixedAt(box(86, 32, 40, 8), u"劳动聘用合同");
    fixedAt(box(126, 32, 37, 8), u"特聘合同");
    fixedAt(box(56, 58, 114, 8), u"是□        否□  ");
    fixedAt(box(46, 101, 70, 8), u"需提前    个月通知");

    // The employee.
    boxText(doc, box(46, 0, 113, 8), form.department, plain);
    boxText(doc, valueBox(8, 8), form.employeeNo, plain);
    boxText(doc, valueBox(16, 8), form.name, plain);
    boxText(doc, valueBox(24, 8), form.position, plain);
    boxText(doc, valueBox(48, 8), form.expires, plain);

    // The signature lines.
    for (double y : {150, 174, 198, 222})
        fixedAt(box(46, y - 4, 114, 8), u"签字:         日期:");

    // The frame comes last so that it covers every page.
    frameEveryPage(doc);
}

// --- any of them ----------------------------------------------------------------

bool employeeExists(data::Connection &c, const QString &employeeNo)
{
    // True when at least one 基本表 row has the number; errors of the select are not caught.
    return c.select(data::Query(QStringLiteral("SELECT 员工编号 FROM 基本表 WHERE 员工编号 = ?"), {employeeNo}))
               .rowCount()
           > 0;
}

// Returns the first database error as text, or an empty string. For each of the three kinds the
// form is laid even after a failed read, with whatever was read.
QString renderPersonForm(PrintDocument &doc, data::Connection &c, const PersonFormRequest &r)
{
    if (r.kind == str(ArchiveCardKind)) {
        const ArchiveCard card = readArchiveCard(c, r.employeeNo);
        layArchiveCard(doc, card, r.companyName);
        return card.error;
    }
    if (r.kind == str(AttendanceSheetKind)) {
        QString error;
        std::vector<AttendanceEntry> entries;
        try {
            // r.list runs as given; when it fails, the sheet is laid with no entries.
            entries = attendanceEntries(c.select(r.list));
        } catch (const data::DbError &e) {
            error = e.description();
        }
        layAttendanceSheet(doc, entries, r.department, r.attendanceDay, r.companyName);
        return error;
    }
    if (r.kind == str(RenewalFormKind)) {
        QString error;
        RenewalForm form;
        try {
            form = readRenewalForm(c, r.employeeNo);
        } catch (const data::DbError &e) {
            error = e.description();
        }
        layRenewalForm(doc, form, r.companyName);
        return error;
    }
    // An unknown kind lays nothing and returns only this message.
    return QStringLiteral("未知的报表种类：") + r.kind;
}

} // namespace pelora::reports
