/*
 * Splits a SELECT statement into its select list and the rest, keeping with each item the ?
 * parameters that fall inside it. The list can then be changed and the statement rebuilt by
 * buildSelect. scan walks the text outside quoted parts, tracking parenthesis depth. wordAt
 * matches whole keywords without regard to case, and placeholders counts question marks within a
 * span.
 */
#include "reports/report_query.h"

#include <algorithm>

namespace pelora::reports {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool wordAt(const QString &s, qsizetype i, QStringView word)
{
    // The match must be a whole word: "FROMAGE" or "x_from" never match FROM, because letters,
    // digits and underscore on either side reject it.
    if (i + word.size() > s.size() || QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    if (i > 0 && isWordChar(s[i - 1]))
        return false;
    const qsizetype after = i + word.size();
    return after >= s.size() || !isWordChar(s[after]);
}

// Walks SQL text outside quoted parts, telling the depth of parentheses.
template <typename Visit>
void scan(const QString &s, qsizetype from, Visit visit)
{
    int depth = 0;
    for (qsizetype i = from; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < s.size()) {
                if (s[j] == close) {
                    // A doubled quote, as in 'it''s', stays inside the quoted part; brackets have
                    // no such escape.
                    if (close != u']' && j + 1 < s.size() && s[j + 1] == close) { // doubled quote
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // i lands on the closing character, which the loop's increment then skips; an unclosed
            // quote swallows the rest of the text.
            i = j;
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = std::max(0, depth - 1);
        // Only characters outside quotes reach the visitor, parentheses included, with the depth
        // after the change.
        if (!visit(i, c, depth))
            return;
    }
}

int placeholders(const QString &s, qsizetype from, qsizetype to)
{
    int n = 0;
    scan(s, from, [&](qsizetype i, QChar c, int) {
        // Returning false ends the scan at the end of the span.
        if (i >= to)
            return false;
        if (c == u'?')
            ++n;
        return true;
    });
    return n;
}

} // namespace

SelectParts splitSelect(const data::Query &query)
{
    SelectParts parts;
    const QString &sql = query.sql();
    qsizetype start = 0;
    while (start < sql.size() && sql[start].isSpace())
        ++start;
    // Text that does not begin with SELECT leaves parts invalid, with nothing filled in.
    if (!wordAt(sql, start, u"SELECT"))
        return parts;

    // The first FROM outside quotes and parentheses, from the second character on.
    qsizetype fromAt = -1;
    // The search starts right after the six letters of SELECT.
    scan(sql, std::max<qsizetype>(1, start + 6), [&](qsizetype i, QChar, int depth) {
        if (depth == 0 && wordAt(sql, i, u"FROM")) {
            fromAt = i;
            return false;
        }
        return true;
    });
    // Without a top-level FROM the parts stay invalid.
    if (fromAt < 0)
        return parts;
    parts.valid = true;

    // The items between SELECT and FROM, split at commas outside parentheses.
    const qsizetype listStart = start + 6;
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    qsizetype itemStart = listStart;
    // Only commas at depth 0 split: "SELECT a, f(b,c), d FROM t" gives three items.
    scan(sql, listStart, [&](qsizetype i, QChar c, int depth) {
        if (i >= fromAt)
            return false;
        if (c == u',' && depth == 0) {
            spans.emplace_back(itemStart, i);
            itemStart = i + 1;
        }
        return true;
    });
    spans.emplace_back(itemStart, fromAt);

    const auto &params = query.params();
    std::size_t next = 0;
    // Parameters are handed out in order: for items "?", "a" and "f(?,?)", the first item takes
    // parameter 0, the second takes none, the third takes 1 and 2, and any remaining parameters go
    // to the FROM part.
    for (std::size_t k = 0; k < spans.size(); ++k) {
        auto [a, b] = spans[k];
        QString text = sql.mid(a, b - a).trimmed();
        if (k == 0) {
            for (const char16_t *m : {u"DISTINCT", u"ALL"}) {
                const QStringView word(m);
                if (wordAt(text, 0, word)) {
                    parts.modifier = word.toString();
                    text = text.mid(word.size()).trimmed();
                    break;
                }
            }
        }
        SelectItem item;
        item.text = text;
        const int n = placeholders(sql, a, b);
        for (int p = 0; p < n && next < params.size(); ++p)
            item.params.push_back(params[next++]);
        if (text == u"*" || text.endsWith(QStringLiteral(".*")))
            parts.star = true;
        // An empty item is dropped, but any placeholders counted in its span have already taken
        // their parameters.
        if (!text.isEmpty())
            parts.items.push_back(std::move(item));
    }
    // The FROM part keeps a leading space and every parameter after the ones handed to the items;
    // min keeps the start from passing the end.
    parts.from = data::Query(u' ' + sql.mid(fromAt), std::vector<data::Value>(params.begin() + static_cast<std::ptrdiff_t>(std::min(next, params.size())), params.end()));
    return parts;
}

data::Query buildSelect(const SelectParts &parts, const std::vector<SelectItem> &items)
{
    QStringList texts;
    std::vector<data::Value> params;
    // The item parameters come first, in item order, matching the order of their question marks
    // before FROM.
    for (const SelectItem &i : items) {
        texts << i.text;
        params.insert(params.end(), i.params.begin(), i.params.end());
    }
    QString sql = QStringLiteral("SELECT ");
    if (!parts.modifier.isEmpty())
        sql += parts.modifier + u' ';
    sql += texts.join(u',');
    data::Query q(sql, std::move(params));
    // The FROM part's text begins with a space, so it joins straight after the list.
    q.append(parts.from);
    return q;
}

} // namespace pelora::reports
