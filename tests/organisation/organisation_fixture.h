#pragma once

// The window fixture with the company "测试公司" (alone in 部门表), and a few
// ways to set up and read departments and employees directly.

#include "data/connection.h"
#include "organisation/department_code.h"
#include "organisation/departments.h"
#include "shell/app_context.h"
#include "support/window_fixture.h"

#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace pelora::test {

inline const QString kCompany = QStringLiteral("测试公司");

class OrganisationTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        shell::appContext().companyName = kCompany;
    }

    // Departments by code and name, stored as they are (no rules applied).
    void departments(std::initializer_list<std::pair<const char *, const char16_t *>> rows)
    {
        auto c = inst.connect();
        for (const auto &[code, name] : rows)
            DepartmentRow(QString::fromLatin1(code)).name(name).insert(*c);
    }

    void employee(const QString &number, const QString &department)
    {
        EmployeeRow(number).department(department).insert(inst);
    }

    QStringList codes()
    {
        return column(data::Query("SELECT 部门级码 FROM 部门表 ORDER BY 部门级码"));
    }

    QStringList column(const data::Query &q)
    {
        const data::ResultSet rs = inst.connect()->select(q);
        return rs.columnTexts(0);
    }

    QString text(const data::Query &q) { return inst.connect()->scalar(q).toText(); }

    organisation::DepartmentDetails details(const QString &code)
    {
        return organisation::readDepartmentDetails(*inst.connect(), code).value_or(organisation::DepartmentDetails{});
    }
};

// The tree as text, one line per node in the order shown, indented by level:
// "J 测试公司", "  J001 行政部", ...
inline QStringList treeShape(const QTreeWidget &tree)
{
    QStringList out;
    std::function<void(const QTreeWidgetItem *, int)> walk = [&](const QTreeWidgetItem *item, int depth) {
        out << QString(depth * 2, u' ') + item->data(0, Qt::UserRole).toString() + u' ' + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return out;
}

} // namespace pelora::test
