#pragma once
// What the history's own files share about Qt SQL: its statements run with bound values, and
// SQLite's errors sorted into a file busy in another connection, a file damaged, and the rest.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "practice/degree_statistics.h"
#include "practice/practice_session.h"

namespace tonvara {

QSqlDatabase HistoryDatabase(const QString& connection);

// The statement, prepared and run with its values; false (and the query's error) on failure.
bool RunStatement(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values);

// SQLITE_BUSY or SQLITE_LOCKED: another connection holds the file for now.
bool IsBusyError(const QSqlError& error);
// SQLITE_CORRUPT or SQLITE_NOTADB: what the file holds is not a database SQLite can read.
bool IsDamageError(const QSqlError& error);

QString FromUtf8(std::string_view text);
QByteArray HistogramBytes(const std::array<std::uint32_t, kHistogramBins>& histogram);
// A histogram of any other length is read as empty.
std::array<std::uint32_t, kHistogramBins> HistogramOf(const QByteArray& bytes);
PracticeSource SourceOf(const QString& name);

}  // namespace tonvara
