/*
 * Small helpers over Qt SQL, and the HistoryTransaction methods built on them. A transaction owns
 * a single query that each Run prepares anew, so Next, Value, LastInsertId, Busy and Error all
 * speak of the statement run last and must be asked before the next one.
 */
#include "history_sql.h"

#include "history/history_transaction.h"

namespace tonvara {
namespace {

// SQLite's primary result codes (sqlite3.h); Qt's driver gives them as the native code.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

int PrimaryCode(const QSqlError& error) {
    // SQLite's extended codes keep the primary code in their low byte: 517, a busy snapshot, gives
    // 5. Text that is not a number gives 0, which matches none of the codes above.
    return error.nativeErrorCode().toInt() & 0xFF;
}

}  // namespace

QSqlDatabase HistoryDatabase(const QString& connection) {
    // With false, Qt does not open a closed connection as a side effect of looking it up.
    return QSqlDatabase::database(connection, false);
}

bool RunStatement(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values) {
    if (!query.prepare(sql))
        return false;
    // Values are bound by position, so they must come in the order of the question marks.
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

bool IsBusyError(const QSqlError& error) {
    const int code = PrimaryCode(error);
    return code == kSqliteBusy || code == kSqliteLocked;
}

bool IsDamageError(const QSqlError& error) {
    const int code = PrimaryCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray HistogramBytes(const std::array<std::uint32_t, kHistogramBins>& histogram) {
    QByteArray bytes;
    bytes.reserve(4 * kHistogramBins);
    // Shifts fix the byte order whatever the machine's own: 258 is written as 2, 1, 0, 0.
    for (const std::uint32_t count : histogram)
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((count >> (8 * i)) & 0xFF));
    return bytes;
}

std::array<std::uint32_t, kHistogramBins> HistogramOf(const QByteArray& bytes) {
    std::array<std::uint32_t, kHistogramBins> histogram{};
    if (bytes.size() != 4 * kHistogramBins)
        return histogram;
    // Without the unsigned char step, a byte above 127 would be sign-extended where char is signed
    // and would set the higher bits too.
    for (int b = 0; b < kHistogramBins; ++b)
        for (int i = 0; i < 4; ++i)
            histogram[b] |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * b + i]))
                            << (8 * i);
    return histogram;
}

PracticeSource SourceOf(const QString& name) {
    if (name == "file")
        return PracticeSource::File;
    if (name == "training")
        return PracticeSource::Training;
    // Any other name, an empty one included, is read as the microphone.
    return PracticeSource::Microphone;
}

// Defined here so that the public header need not include QSqlQuery.
struct HistoryTransaction::Query {
    QSqlQuery query;
};

HistoryTransaction::HistoryTransaction(const QString& connection)
    : query_(std::make_unique<Query>(Query{QSqlQuery(HistoryDatabase(connection))})) {
    // Rows are only walked forward by Next, so Qt need not cache them; this has to be set before a
    // statement runs.
    query_->query.setForwardOnly(true);
}

// Placed after Query's definition, since unique_ptr needs the complete type to delete it.
HistoryTransaction::~HistoryTransaction() = default;

bool HistoryTransaction::Run(const char* sql, std::initializer_list<QVariant> values) {
    return RunStatement(query_->query, QString::fromUtf8(sql), values);
}

bool HistoryTransaction::Next() {
    return query_->query.next();
}

QVariant HistoryTransaction::Value(int column) const {
    return query_->query.value(column);
}

std::int64_t HistoryTransaction::LastInsertId() const {
    return query_->query.lastInsertId().toLongLong();
}

bool HistoryTransaction::Busy() const {
    return IsBusyError(query_->query.lastError());
}

std::string HistoryTransaction::Error() const {
    return query_->query.lastError().text().toStdString();
}

}  // namespace tonvara
