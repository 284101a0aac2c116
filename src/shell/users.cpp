/*
 * Backs the user administration grid, covering every user except the administrator, with a name, a
 * password and the rights flags. readUserList supplies rows with their row identities.
 * prepareUserListModel sets up the model: where new rows are saved, which rights they start with,
 * password masking and password hashing on write. applyRightsExclusivity and isPasswordEditRefused
 * are called while cells are edited, and saveUserList writes the pending changes on its own
 * connection.
 */
#include "shell/users.h"

#include "data/data_source.h"
#include "data/password_hash.h"
#include "data/schema.h"
#include "shell/db_step.h"
#include "shell/interaction.h"

namespace pelora::shell {

using data::Value;

namespace {

const QString kTable = QStringLiteral("用户管理");
const QString kName = QStringLiteral("用户名");
const QString kPassword = QStringLiteral("密码");
const QString kBrowse = QStringLiteral("浏览权");

} // namespace

QStringList userListColumns()
{
    return {kName, kPassword, QStringLiteral("工资修改权"), QStringLiteral("人事修改权"), QStringLiteral("数据恢复权"),
            QStringLiteral("合同修改仅"), kBrowse};
}

QStringList editingRightColumns()
{
    return {QStringLiteral("工资修改权"), QStringLiteral("人事修改权"), QStringLiteral("数据恢复权"),
            QStringLiteral("合同修改仅")};
}

data::ResultSet readUserList(data::Connection &c)
{
    // The row identity expression is selected first, so it is both the first result column and the
    // %1 the list is ordered by.
    const QString identity = c.dialect().rowIdentity(data::quoteIdentifier(kTable));
    QStringList columns;
    for (const QString &col : userListColumns())
        columns << data::quoteIdentifier(col);
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 <> ? ORDER BY %1")
                            .arg(identity, columns.join(QStringLiteral(", ")), data::quoteIdentifier(kTable),
                                 data::quoteIdentifier(kName));
    // The single bound value is the administrator's name, so the WHERE clause leaves out only that
    // user's row.
    return c.selectWithRowIds(data::Query(sql, {QString::fromUtf16(data::AdministratorName)}));
}

void prepareUserListModel(ListGridModel &model)
{
    SaveTarget target;
    target.table = kTable;
    // A new user starts without any right, the one never offered included.
    for (const QString &right : editingRightColumns() + QStringList{kBrowse, QStringLiteral("数据优化权")})
        target.fixedValues.emplace_back(right, Value(false));
    model.setSaveTarget(std::move(target));
    model.setEditable(true);
    // If the model has no 密码 column, masking is skipped; the write transform below is still
    // installed.
    const int password = model.columnIndex(kPassword);
    if (password >= 0)
        model.setColumnMasked(password, true);
    model.setWriteTransform([](const QString &tableColumn, const Value &v, int) -> Value {
        // The column name is compared case-insensitively, and every column other than 密码 is
        // written unchanged.
        if (tableColumn.compare(kPassword, Qt::CaseInsensitive) != 0)
            return v;
        const QString typed = v.toText();
        // An empty typed password is written as an empty text, not as a null and not as a hash.
        return typed.isEmpty() ? Value(QString()) : Value(data::hashPassword(typed));
    });
}

bool applyRightsExclusivity(ListGridModel &model, int row, int column)
{
    const QString name = model.columnName(column);
    QStringList toClear;
    if (name.compare(kBrowse, Qt::CaseInsensitive) == 0)
        toClear = editingRightColumns();
    else if (editingRightColumns().contains(name, Qt::CaseInsensitive))
        toClear = {kBrowse};
    // Nothing is cleared when the edited column is neither 浏览权 nor an editing right, or when the
    // cell was unticked. Example: ticking 工资修改权 on a row where 浏览权 is ticked sets 浏览权 to false and
    // returns true.
    if (toClear.isEmpty() || !model.value(row, column).toYesNo())
        return false; // only ticking a right clears others
    bool changed = false;
    for (const QString &other : toClear) {
        const int c = model.columnIndex(other);
        // Other columns that are absent from the model, or already unticked, are skipped, so the
        // function returns false when nothing actually changed.
        if (c < 0 || !model.value(row, c).toYesNo())
            continue;
        model.setValue(row, c, Value(false));
        changed = true;
    }
    return changed;
}

bool isPasswordEditRefused(const ListGridModel &model, int row, const QString &text)
{
    if (!text.isEmpty())
        return false;
    const int password = model.columnIndex(kPassword);
    // An empty text is also refused when the model has no 密码 column at all.
    return password < 0 || model.value(row, password).toText().isEmpty();
}

bool saveUserList(ListGridModel &model)
{
    try {
        auto c = data::openConnection();
        model.saveAll(*c);
        return true;
    } catch (const data::DbError &e) {
        // Only a unique violation gets the duplicate-name message; every other DbError goes to
        // reportDbError.
        if (e.condition() == data::DbCondition::UniqueViolation) {
            interaction().message(Message{QStringLiteral("用户名有重复不能写入，请修改后保存。"), QStringLiteral("用户管理"),
                                          Icon::Warning, Buttons::Ok, {}});
        } else {
            reportDbError(e);
        }
        return false;
    }
}

} // namespace pelora::shell
