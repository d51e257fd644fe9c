#pragma once
// A prepared statement. Values only ever reach SQL through Bind; parameters are numbered from 1 as in SQL
// ("?1", "?2" or plain "?"), and named ones (":id") can be looked up with ParameterIndex.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine::Db {

using Blob = std::vector<std::uint8_t>;

enum class ColumnType { Integer, Float, Text, Blob, Null };

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return stmt_ != nullptr; }
    const std::string& Sql() const { return sql_; }

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::span<const std::uint8_t> blob);
    Statement& Bind(int index, const Blob& blob) { return Bind(index, std::span<const std::uint8_t>(blob)); }
    Statement& Bind(int index, std::nullptr_t);
    Statement& BindNull(int index) { return Bind(index, nullptr); }
    template <class T>
    Statement& Bind(int index, const std::optional<T>& v) {
        return v ? Bind(index, *v) : BindNull(index);
    }
    // Binds the arguments to parameters 1, 2, ... in order.
    template <class... A>
    Statement& BindAll(const A&... args) {
        int i = 0;
        (Bind(++i, args), ...);
        return *this;
    }
    int ParameterIndex(std::string_view name) const;  // throws when the statement has no such parameter
    int ParameterCount() const;

    // Advances to the next row: true when a row is ready to read, false when the statement is done.
    bool Step();
    // Runs a statement that returns no rows to the end.
    void Run();
    // Ready for another run with new bindings (the old ones are cleared too).
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int col) const;
    ColumnType TypeOf(int col) const;
    bool IsNull(int col) const { return TypeOf(col) == ColumnType::Null; }
    // NULL reads as empty text, 0, 0.0 or an empty blob.
    std::string ColumnText(int col) const;
    std::optional<std::string> ColumnOptionalText(int col) const;
    std::int64_t ColumnInt64(int col) const;
    double ColumnDouble(int col) const;
    Blob ColumnBlob(int col) const;

private:
    void Check(int rc, const char* what) const;
    void RequireValid() const;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

}  // namespace Engine::Db
