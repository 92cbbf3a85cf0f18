#include "PostgresDatabase.h"

#include <libpq-fe.h>

namespace bakery {
namespace {

struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};

// Only the primary line: the detail line of an error quotes the row's values.
std::string PrimaryMessage(const PGresult* result, PGconn* connection) {
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string message = primary ? primary : PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message.empty() ? "the database gave no reason" : message;
}

void IgnoreNotice(void*, const char*) {}

} // namespace

Result<std::unique_ptr<SqlDatabase>> PostgresDatabase::Open(const std::string& connection) {
    using R = Result<std::unique_ptr<SqlDatabase>>;
    PGconn* raw = PQconnectdb(connection.c_str());
    if (!raw || PQstatus(raw) != CONNECTION_OK) {
        // The connection text may hold a password, so it is not repeated here.
        std::string message = raw ? PQerrorMessage(raw) : "out of memory";
        while (!message.empty() && message.back() == '\n') message.pop_back();
        PQfinish(raw);
        return R::Fail("cannot connect to the PostgreSQL store: " + message);
    }
    // "already exists, skipping" and the like would clutter the server's output.
    PQsetNoticeProcessor(raw, IgnoreNotice, nullptr);
    return std::unique_ptr<SqlDatabase>(new PostgresDatabase(raw));
}

PostgresDatabase::~PostgresDatabase() { PQfinish(connection_); }

Result<SqlRows> PostgresDatabase::Run(std::string_view sql, const std::vector<std::string>& params) {
    using R = Result<SqlRows>;
    std::lock_guard lock(mutex_);
    // A connection lost between transactions is made again; inside one the work is lost
    // anyway, and the caller hears of it.
    if (PQstatus(connection_) != CONNECTION_OK && !inTransaction_) PQreset(connection_);
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string& p : params) {
        // Text parameters end at a NUL byte: a value would be cut short, silently.
        if (p.find('\0') != std::string::npos) return R::Fail("a value holds a NUL byte");
        values.push_back(p.c_str());
        lengths.push_back(static_cast<int>(p.size()));
    }
    std::string text(sql);
    std::unique_ptr<PGresult, ResultFree> result(PQexecParams(connection_, text.c_str(),
                                                              static_cast<int>(params.size()), nullptr, values.data(),
                                                              lengths.data(), nullptr, 0));
    ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return R::Fail(PrimaryMessage(result.get(), connection_));
    SqlRows rows;
    int count = PQntuples(result.get()), columns = PQnfields(result.get());
    for (int r = 0; r < count; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c)
            row.emplace_back(PQgetvalue(result.get(), r, c), static_cast<size_t>(PQgetlength(result.get(), r, c)));
        rows.rows.push_back(std::move(row));
    }
    const char* changed = PQcmdTuples(result.get());
    rows.changed = changed && *changed ? std::stoll(changed) : 0;
    return rows;
}

} // namespace bakery
