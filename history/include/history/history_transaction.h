#pragma once
// One write to the practice history, as its queue runs it: a function given the write's
// transaction, which runs statements with bound values. The queue commits what the function
// did when it returns true, and rolls it back otherwise; a write that met a file busy in
// another program is run again later, whole, so it must do the same on every run. Any kind of
// row goes this way: a new table's writes are functions like the others. UI thread only.

#include <QVariant>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

namespace tonvara {

class HistoryTransaction {
  public:
    // `connection` names the history's Qt SQL connection, in a transaction.
    explicit HistoryTransaction(const QString& connection);
    ~HistoryTransaction();
    HistoryTransaction(const HistoryTransaction&) = delete;
    HistoryTransaction& operator=(const HistoryTransaction&) = delete;

    // Runs one statement with its values; false when it failed, and the write should end.
    bool Run(const char* sql, std::initializer_list<QVariant> values = {});
    // The rows of the statement last run, one by one, and their columns.
    bool Next();
    QVariant Value(int column) const;
    // The row id the INSERT last run gave.
    std::int64_t LastInsertId() const;

    // Why the last statement failed: whether the file was busy, and the database's words.
    bool Busy() const;
    std::string Error() const;

  private:
    struct Query;
    std::unique_ptr<Query> query_;
};

// Returns true when done; false ends the write and its transaction is rolled back.
using HistoryWrite = std::function<bool(HistoryTransaction&)>;

}  // namespace tonvara
