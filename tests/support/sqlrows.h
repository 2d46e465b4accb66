#pragma once
// What a test compares against: every row of a statement, read at once,
// columns by name with case ignored.
#include "database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct SqlRow {
    QStringList names; // lower case
    QStringList values;
    // Throws DbError for a column the result lacks, so a misspelt name fails.
    QString text(const QString &name) const
    {
        const qsizetype i = names.indexOf(name.toLower());
        if (i < 0)
            throw DbError(QStringLiteral("no column %1").arg(name));
        return values.at(i);
    }
    qint64 integer(const QString &name) const { return text(name).toLongLong(); }
};

using SqlValue = std::variant<QString, qint64>;

inline std::vector<SqlRow> SelectRows(Database &db, const std::string &sql,
                                      const std::vector<std::pair<std::string, SqlValue>> &params = {})
{
    Statement st(db, sql);
    for (const auto &[name, value] : params)
        std::visit([&st, &name](const auto &v) { st.bind(name, v); }, value);
    std::vector<SqlRow> out;
    while (st.next()) {
        SqlRow r;
        for (int c = 0; c < st.columnCount(); ++c) {
            r.names << st.columnName(c).toLower();
            r.values << st.text(c);
        }
        out.push_back(std::move(r));
    }
    return out;
}

// The one value of the first row's first column; empty when there is no row.
inline QString SelectText(Database &db, const std::string &sql,
                          const std::vector<std::pair<std::string, SqlValue>> &params = {})
{
    const auto rows = SelectRows(db, sql, params);
    return rows.empty() ? QString() : rows.front().values.value(0);
}
