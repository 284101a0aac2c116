#pragma once

// Helpers of the report tests: reading laid-out pages and PDF files.

#include "data/connection.h"
#include "reports/print_document.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace pelora::test {

// The texts of a text item, its lines joined with "\n".
inline QString textOf(const reports::TextItem &t)
{
    QStringList lines;
    for (const reports::TextLine &l : t.lines)
        lines << l.text;
    return lines.join(u'\n');
}

// The text items of a page (of one layer).
inline std::vector<const reports::TextItem *> textItems(const reports::Page &page,
                                                        reports::Layer layer = reports::Layer::Content)
{
    std::vector<const reports::TextItem *> out;
    for (const reports::PageItem &i : page.items)
        if (i.layer == layer)
            if (const auto *t = std::get_if<reports::TextItem>(&i.shape))
                out.push_back(t);
    return out;
}

inline const reports::TextItem *findText(const reports::Page &page, const QString &text,
                                         reports::Layer layer = reports::Layer::Content)
{
    for (const reports::TextItem *t : textItems(page, layer))
        if (textOf(*t) == text)
            return t;
    return nullptr;
}

template <typename Shape>
std::vector<const Shape *> shapes(const reports::Page &page, reports::Layer layer = reports::Layer::Content)
{
    std::vector<const Shape *> out;
    for (const reports::PageItem &i : page.items)
        if (i.layer == layer)
            if (const auto *s = std::get_if<Shape>(&i.shape))
                out.push_back(s);
    return out;
}

// A poppler tool's output (pdftotext, pdfinfo); empty when it cannot run.
inline QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF file, page by page, line by line as laid out, blanks
// run together.
inline QStringList pdfPages(const QString &file)
{
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                               QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    QStringList pages = text.split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    for (QString &p : pages)
        p = p.simplified();
    return pages;
}

// A table "报表测试" of the columns (names given; TEXT unless a type is
// given for them) filled with the rows; the query of all its columns,
// qualified, in insertion order.
inline data::Query makeTestTable(data::Connection &c, const QStringList &columns,
                                 const std::vector<QStringList> &rows, const QStringList &types = {})
{
    QStringList defs, quoted, marks, names;
    for (const QString &col : columns) {
        defs << data::quoteIdentifier(col) + u' ' + types.value(defs.size(), QStringLiteral("TEXT"));
        names << data::quoteIdentifier(col);
        quoted << QStringLiteral("报表测试.") + data::quoteIdentifier(col);
        marks << QStringLiteral("?");
    }
    if (const QString identity = c.dialect().rowIdentityColumn(); !identity.isEmpty())
        defs << identity;
    c.execute(data::Query(QStringLiteral("CREATE TABLE 报表测试 (") + defs.join(u',') + u')'));
    for (const QStringList &row : rows) {
        std::vector<data::Value> values;
        for (const QString &v : row)
            values.emplace_back(v);
        c.execute(data::Query(QStringLiteral("INSERT INTO 报表测试 (") + names.join(u',') + QStringLiteral(") VALUES (")
                                  + marks.join(u',') + u')',
                              values));
    }
    return data::Query(QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", "))
                       + QStringLiteral(" FROM 报表测试 ORDER BY ") + c.dialect().rowIdentity(QStringLiteral("报表测试")));
}

} // namespace pelora::test
