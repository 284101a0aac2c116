// One workstation of the concurrency test: it works on the database of the
// current installation (PELORA_HOME, the settings of XDG_CONFIG_HOME) as the
// program's windows do — each operation opens its connection, runs the
// store's save and lets the connection go — and writes one line per
// operation on standard output:
//   H <employee number> <hire record number> <department code>
//   T <record number> <employee number> <department code>
//   P <employee number> <date> <basic> <post> <level> <other>
//   F <kind> <what the clerk would have been told>
//
// server_client <client number> <operations>

#include "archive/employee_numbers.h"
#include "changes/change_journal.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/query.h"
#include "salary/salary_records.h"

#include <QCoreApplication>
#include <QDate>
#include <QThread>

#include <cstdio>
#include <random>
#include <set>

using namespace pelora;

namespace {

struct Department {
    QString code;
    QString name;
};

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: server_client CLIENT OPERATIONS\n", stderr);
        return 2;
    }
    const int client = std::atoi(argv[1]);
    const int operations = std::atoi(argv[2]);
    std::mt19937 random(static_cast<unsigned>(client) * 7919u + 17u);

    // What the clerk picks from: the staff and the departments as they are
    // at the start (the employees hired meanwhile are other clerks' work).
    QStringList staff;
    std::vector<Department> departments;
    try {
        auto c = data::openConnection();
        staff = c->select(data::Query("SELECT 员工编号 FROM 基本表 ORDER BY 员工编号")).columnTexts(0);
        const data::ResultSet rs = c->select(data::Query("SELECT 部门级码, 部门名称 FROM 部门表 ORDER BY 部门级码"));
        for (int r = 0; r < rs.rowCount(); ++r)
            departments.push_back({rs.text(r, 0), rs.text(r, 1)});
    } catch (const data::DbError &e) {
        say(QStringLiteral("F start ") + e.description());
        return 1;
    }
    if (staff.isEmpty() || departments.empty()) {
        say(QStringLiteral("F start no staff or departments"));
        return 1;
    }
    const auto pick = [&](const auto &list) -> const auto & {
        return list[static_cast<std::size_t>(random() % static_cast<unsigned>(list.size()))];
    };

    std::set<int> payDays;
    const QDate today = data::today();
    for (int i = 0; i < operations; ++i) {
        const char *kind = i % 3 == 0 ? "hire" : i % 3 == 1 ? "transfer" : "pay";
        try {
            if (i % 3 == 0) {
                // 自动编号 proposes a number; the clerk fills in the card and saves.
                const int width = archive::defaultNumberWidth();
                const archive::DrawnNumber proposed = archive::nextEmployeeNumber(*data::openConnection(), {}, width);
                if (!proposed.problem.isEmpty())
                    throw data::DbError(data::DbCondition::Other, proposed.problem);
                QThread::usleep(random() % 2000);
                const Department &d = pick(departments);
                archive::NewEmployee e{proposed.number, QStringLiteral("新员工%1-%2").arg(client).arg(i), d.name, d.code,
                                       today, true, archive::NumberProposal{{}, width}};
                const archive::SavedEmployee saved = archive::saveNewEmployee(*data::openConnection(), e, today);
                say(QStringLiteral("H %1 %2 %3").arg(saved.number, saved.hireRecordNo, d.code));
            } else if (i % 3 == 1) {
                const QString employee = pick(staff);
                const Department &d = pick(departments);
                const auto now = changes::readEmployeeNow(*data::openConnection(), employee);
                if (!now)
                    throw data::DbError(data::DbCondition::Other, QStringLiteral("no employee ") + employee);
                const changes::TransferRecord r{employee, now->name, now->department, now->post, d.name, d.code,
                                                QStringLiteral("职员%1").arg(i), today};
                const QString number = changes::saveNewTransfer(*data::openConnection(), r, today);
                say(QStringLiteral("T %1 %2 %3").arg(number, employee, d.code));
            } else {
                const QString employee = pick(staff);
                // Dates in no order, each client's its own: whichever change
                // is saved last, the latest by date rules the current pay.
                int day = 0;
                do
                    day = static_cast<int>(random() % 4000) * 8 + client;
                while (!payDays.insert(day).second);
                const QDate date = QDate(1990, 1, 1).addDays(day);
                const salary::Amounts a{double(client * 10000 + i), double(i), double(client), 1.5};
                if (salary::addSalaryChange(*data::openConnection(), employee, date, a)) {
                    const auto amount = [](double v) { return QString::number(v, 'f', 2); };
                    say(QStringLiteral("P ") + employee + u' ' + date.toString(Qt::ISODate) + u' ' + amount(a.basic)
                        + u' ' + amount(a.post) + u' ' + amount(a.level) + u' ' + amount(a.other));
                } else {
                    say(QStringLiteral("F pay a change of %1 on %2 exists").arg(employee, date.toString(Qt::ISODate)));
                }
            }
        } catch (const data::DbError &e) {
            say(QStringLiteral("F %1 %2").arg(QString::fromLatin1(kind), e.description()));
        }
    }
    return 0;
}
