/*
 * Converts between the texts of form fields and Values: rows keyed by column name, typed and shown
 * amounts, and 是/否 flags.
 */
#include "forms/field_values.h"

#include "data/amounts.h"
#include "data/half_width.h"

#include <QRegularExpression>

namespace pelora::forms {

using data::Value;

Row rowOf(const data::ResultSet &rs, int row)
{
    Row out;
    // Result columns with the same name collapse into one key; the later column wins.
    for (int c = 0; c < rs.columnCount(); ++c)
        out[rs.column(c).name] = rs.value(row, c);
    return out;
}

Value valueOf(const Row &row, const QString &column)
{
    const auto it = row.find(column);
    return it == row.end() ? Value() : it->second;
}

QString amountText(const Value &amount, bool visible)
{
    const QString text = amount.toText();
    // The masked text has the same length as the shown one: 3500.5 gives "******".
    return visible ? text : QString(text.size(), u'*');
}

std::optional<Value> amountValue(const QString &text)
{
    // A text that is blank after data::halfWidth is null, not a refusal.
    if (data::halfWidth(text).trimmed().isEmpty())
        return Value();
    const std::optional<double> d = data::parseTypedAmount(text);
    // Nothing, unlike null, means the text is no amount and the caller should refuse it.
    if (!d)
        return std::nullopt;
    return Value(*d);
}

QString notAnAmountText(const QString &typed)
{
    return QStringLiteral("“%1”不是有效的金额，请输入数字。").arg(typed);
}

double leadingNumber(const QString &text)
{
    // Blanks are skipped, as the number may be typed with spaces in it.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    QString t = text;
    // "3 000元" becomes "3000元" and gives 3000. The match is anchored at the start, so "元3000"
    // gives 0.
    t.remove(u' ');
    t.remove(u'\t');
    const QRegularExpressionMatch m = number.match(t);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

QString yesNoText(const Value &v)
{
    if (v.isNull())
        return {};
    return v.toYesNo() ? QStringLiteral("是") : QStringLiteral("否");
}

Value yesNoValue(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Any text but 是, including 否, is no.
    return Value(text == u"是");
}

} // namespace pelora::forms
