#pragma once

// The rules by which the fields of a form turn into the values of a row and
// back, without widgets: a row as column values, amounts typed and shown
// (masked for users who may not see salaries), yes/no as 是/否.

#include "data/result_set.h"
#include "data/value.h"

#include <QString>

#include <map>
#include <optional>

namespace pelora::forms {

// A row of a table as a form reads and writes it: column name to value.
using Row = std::map<QString, data::Value>;

// One row of a result set as a Row, by the result's column names.
Row rowOf(const data::ResultSet &rs, int row);
// The value of a column of a row; null when the row has no such column.
data::Value valueOf(const Row &row, const QString &column);

// An amount as a field shows it: a number without needless decimals, a text
// as it is, or, when the user may not see it, each of its characters as "*".
// Empty for null.
QString amountText(const data::Value &amount, bool visible);

// The value of a typed amount: null for an empty text, the number as a clerk
// types it (data::parseTypedAmount: 3,500, ３７００, ¥3500), or nothing when
// the text is no amount.
std::optional<data::Value> amountValue(const QString &text);
// Why a typed amount is refused: "“abc”不是有效的金额，请输入数字。"
QString notAnAmountText(const QString &typed);

// The leading number of a text ("3000元" gives 3000); 0 when it has none.
double leadingNumber(const QString &text);

// A yes/no column as its list shows it: 是, 否, or empty for null; and back
// (an empty text is null, anything but 是 is no).
QString yesNoText(const data::Value &v);
data::Value yesNoValue(const QString &text);

} // namespace pelora::forms
