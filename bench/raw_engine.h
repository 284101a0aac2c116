#pragma once

// The baselines' side: the engine's own API with the program's page size and
// cache, statements prepared once, rows stored as the program stores them.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace pelora::bench {

inline sqlite3 *openRaw(const QString &file, const QByteArray &key)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -262144", nullptr, nullptr, nullptr);
    return db;
}

inline sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare16_v2(db, sql.utf16(), static_cast<int>(sql.size() * 2), &st,
                             nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "baseline statement refused: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    return st;
}

// A list read into storage like the program's: column by column, texts as
// UTF-8 bytes one after the other with their starts, numbers as numbers.
struct RawColumn {
    std::string text;
    std::vector<quint32> starts;
    std::vector<qint64> integers;
    std::vector<double> reals;
};

inline std::size_t rawList(sqlite3_stmt *st, const QString &status)
{
    sqlite3_reset(st);
    sqlite3_bind_text16(st, 1, status.utf16(), static_cast<int>(status.size() * 2), SQLITE_TRANSIENT);
    const int n = sqlite3_column_count(st);
    std::vector<RawColumn> columns(static_cast<std::size_t>(n));
    std::size_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            RawColumn &c = columns[static_cast<std::size_t>(i)];
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: c.integers.push_back(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: c.reals.push_back(sqlite3_column_double(st, i)); break;
            case SQLITE_NULL: c.starts.push_back(static_cast<quint32>(c.text.size())); break;
            default: {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                c.text.append(t, static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
                c.starts.push_back(static_cast<quint32>(c.text.size()));
            }
            }
        }
        ++rows;
    }
    return rows;
}

} // namespace pelora::bench
