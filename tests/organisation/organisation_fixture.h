#pragma once

// A fresh installation (its company "测试公司" alone in 部门表), the scripted
// interaction seam and a few ways to set up and read departments and
// employees directly.

#include "data/connection.h"
#include "organisation/department_code.h"
#include "organisation/departments.h"
#include "shell/app_context.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"

#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace pelora::test {

inline const QString kCompany = QStringLiteral("测试公司");

class OrganisationTest : public ::testing::Test {
protected:
    TestInstallation inst;
    ScriptedInteraction ui;

    void SetUp() override
    {
        shell::resetAppContext();
        shell::appContext().companyName = kCompany;
    }

    // Departments by code and name, stored as they are (no rules applied).
    void departments(std::initializer_list<std::pair<const char *, const char16_t *>> rows)
    {
        auto c = inst.connect();
        for (const auto &[code, name] : rows) {
            const QString k = QString::fromLatin1(code);
            c->execute(data::Query("INSERT INTO 部门表 (部门级码, 部门名称, 级别) VALUES (?, ?, ?)",
                                   {k, QString::fromUtf16(name), organisation::levelText(k)}));
        }
    }

    void employee(const QString &number, const QString &department)
    {
        inst.connect()->execute(data::Query("INSERT INTO 基本表 (员工编号, 姓名, 部门级码) VALUES (?, ?, ?)",
                                            {number, QStringLiteral("员工") + number, department}));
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
