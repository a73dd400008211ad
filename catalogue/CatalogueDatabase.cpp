/*
 * Stores the price catalogue in a SQLite file through Qt SQL and fills a new one from a
 * tab-separated starter file. Open connects, checks the file and creates missing tables; the other
 * calls find that connection again by its name. Changes of several statements run in a Transaction
 * that rolls back unless committed, and failures pass through the Fail overloads, which keep the
 * message and give false. Prices are integers in ten-thousandths, and a record's amount is
 * computed from quantity and price on insert and update. SeedCatalogue builds a file beside the
 * target through the same class, then renames it into place.
 */
#include "CatalogueDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "AppPaths.h"
#include "Values.h"

namespace jq {

namespace {

// RecordFrom reads these columns by position, so a change of their order or number has to be made
// there too.
constexpr const char* kSelectFields =
    "SELECT ID, Type1, Type2, Name, Kikaku, Tani, Suryo, Tanka, Money, Sansyo FROM \"単価\" ";
// Level 0 takes every record; level 1 a first-level category with all its
// second-level ones; level 2 one exact pair.
constexpr const char* kFilterWhere = "WHERE (? = 0) OR (Type1 = ? AND (? = 1 OR Type2 = ?)) ";

const char* const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS \"単価\" ("
    "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Type1 TEXT NOT NULL DEFAULT '', Type2 TEXT NOT NULL DEFAULT '', "
    "Name TEXT NOT NULL DEFAULT '', Kikaku TEXT NOT NULL DEFAULT '', Tani TEXT NOT NULL DEFAULT '', "
    "Suryo REAL NOT NULL DEFAULT 0, Tanka INTEGER NOT NULL DEFAULT 0, Money REAL NOT NULL DEFAULT 0, "
    "Sansyo TEXT NOT NULL DEFAULT '', "
    // The catalogue order of the records, so a record moved stays where
    // it was put.
    "SortKey INTEGER NOT NULL DEFAULT 0)",
    // Appending asks for the last place: without the index each record
    // added reads the whole table.
    "CREATE INDEX IF NOT EXISTS \"単価_SortKey\" ON \"単価\" (SortKey)",
    "CREATE TABLE IF NOT EXISTS \"単価分類\" ("
    "RowNo INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Type1 TEXT NOT NULL DEFAULT '', Type2 TEXT NOT NULL DEFAULT '')",
};

// Rolls back unless committed, so every early return leaves the file as it
// was. One that reads before it writes takes the write lock at once, so no
// other program writes between its read and its write.
class Transaction {
public:
    // A plain transaction takes SQLite's write lock at its first write. BEGIN IMMEDIATE takes it
    // here, or fails here when another program holds it past the busy timeout.
    explicit Transaction(QSqlDatabase db, bool lockAtOnce = false) : db_(std::move(db))
    {
        if (!lockAtOnce) {
            started_ = db_.transaction();
            error_ = db_.lastError();
            return;
        }
        QSqlQuery begin(db_);
        started_ = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        error_ = begin.lastError();
    }
    ~Transaction()
    {
        // A failed commit leaves done_ false, so it is rolled back as well.
        if (started_ && !done_)
            db_.rollback();
    }
    bool Started() const { return started_; }
    const QSqlError& Error() const { return error_; }
    bool Commit()
    {
        done_ = started_ && db_.commit();
        return done_;
    }

private:
    QSqlDatabase db_;
    QSqlError error_;
    bool started_ = false;
    bool done_ = false;
};

const QString kOpenFailed = QStringLiteral("データベースを開くことができません。");
const QString kReadFailed = QStringLiteral("データベースを読み込めませんでした。");
const QString kWriteFailed = QStringLiteral("データベースに書き込めませんでした。");
const QString kDamaged = QStringLiteral("データベースのファイルが壊れています。");

// SQLite's primary result codes, which the driver gives as the native code.
enum SqliteCode { kBusy = 5, kLocked = 6, kReadOnly = 8, kCorrupt = 11, kFull = 13, kCantOpen = 14, kNotADb = 26 };

int SqliteCodeOf(const QSqlError& error)
{
    // SQLite's extended codes keep the primary code in their low byte: 261, a busy variant, gives
    // 5, kBusy. A code that is no number becomes 0 and matches none of the listed ones.
    return error.nativeErrorCode().toInt() & 0xff;
}

bool IsDamage(const QSqlError& error)
{
    const int code = SqliteCodeOf(error);
    return code == kCorrupt || code == kNotADb;
}

// Why it failed, in the user's words, where the code tells.
QString ReasonOf(const QSqlError& error)
{
    switch (SqliteCodeOf(error)) {
        case kBusy:
        case kLocked:
            return QStringLiteral("他のプログラムがデータベースを使用中です。しばらくしてからやり直してください。");
        case kReadOnly:
            return QStringLiteral("データベースのファイルまたはフォルダが読み取り専用です。");
        case kCorrupt:
        case kNotADb:
            return kDamaged;
        case kFull:
            return QStringLiteral("ディスクの空きが足りません。");
        case kCantOpen:
            return QStringLiteral("データベースのファイルを開けません。");
        default:
            // With an empty reason Message leaves that line out, so the general text and the
            // detail remain.
            return {};
    }
}

// The driver's own text; Qt's wording around it says nothing more.
QString DetailOf(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.driverText().trimmed() : text;
}

// The reason goes on the next line and the detail after a blank line; an empty part leaves no line
// behind.
QString Message(const QString& failed, const QString& reason, const QString& detail)
{
    QString text = failed;
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    return text;
}

// A missing file gives false here: it is a catalogue still to be created, not one that lost its
// content.
bool IsEmptyFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == 0;
}

// Never null: a null QString would be bound as NULL.
QString Capped(const QString& text, int max = kMaxCatalogueText)
{
    // The texts go into NOT NULL columns and into comparisons: the first would refuse a NULL, and
    // the second would match nothing.
    if (text.isNull())
        return QStringLiteral("");
    return text.size() > max ? text.left(max) : text;
}

CatalogueRecord RecordFrom(const QSqlQuery& query)
{
    CatalogueRecord record;
    record.id = query.value(0).toLongLong();
    record.type1 = query.value(1).toString();
    record.type2 = query.value(2).toString();
    record.name = query.value(3).toString();
    record.kikaku = query.value(4).toString();
    record.tani = query.value(5).toString();
    record.suryo = query.value(6).toDouble();
    record.tanka = query.value(7).toLongLong();
    record.money = query.value(8).toDouble();
    record.sansyo = query.value(9).toString();
    return record;
}

// Binds by position to kFilterWhere, where the level stands twice. The texts are cut as on
// storing, so a category name longer than the limit still finds its records.
void BindFilter(QSqlQuery& query, const CatalogueFilter& filter)
{
    query.bindValue(0, filter.level);
    query.bindValue(1, Capped(filter.type1));
    query.bindValue(2, filter.level);
    query.bindValue(3, Capped(filter.type2));
}

}  // namespace

// ---- money ----

std::optional<PriceUnits> PriceFromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // In the default rounding mode a tie goes to the even unit. 12.5 becomes 125000.
    const double scaled = std::nearbyint(value * static_cast<double>(kPriceScale));
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!(std::fabs(scaled) < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<PriceUnits>(scaled);
}

// Works on the digits instead of a double, so a decimal price is not bent by binary fractions. An
// empty text is 0; a malformed or overflowing one gives nothing. For "-12.34567" the sign is set
// aside, the loop gathers 123456, the fifth decimal 7 rounds that up to 123457, and the result is
// -123457.
std::optional<PriceUnits> ParsePrice(const QString& text)
{
    const std::string cleaned = NumericText(text.toStdString());
    if (cleaned.empty())
        return 0;
    // Exponent notation goes through a double and so gets the rounding and range check of
    // PriceFromDouble.
    if (cleaned.find_first_of("eE") != std::string::npos) {
        double value = 0;
        if (!TextToDouble(cleaned, value))
            return std::nullopt;
        return PriceFromDouble(value);
    }
    std::size_t pos = 0;
    bool negative = false;
    if (cleaned[pos] == '+' || cleaned[pos] == '-')
        negative = cleaned[pos++] == '-';
    const std::size_t point = cleaned.find('.', pos);
    const std::string whole = cleaned.substr(pos, point == std::string::npos ? std::string::npos : point - pos);
    const std::string decimals = point == std::string::npos ? std::string() : cleaned.substr(point + 1);
    auto allDigits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    // One side of the point may be empty, as in ".5" or "5.", but not both. A second sign or point
    // is no digit and is refused here.
    if ((whole.empty() && decimals.empty()) || !allDigits(whole) || !allDigits(decimals))
        return std::nullopt;
    PriceUnits units = 0;
    // Runs through the whole digits and exactly four decimals, with zeros for missing ones: "1.5"
    // gathers 1, 5, 0, 0, 0 to 15000.
    for (std::size_t i = 0; i < whole.size() + 4; ++i) {
        const int digit = i < whole.size()                     ? whole[i] - '0'
                          : i - whole.size() < decimals.size() ? decimals[i - whole.size()] - '0'
                                                               : 0;
        if (__builtin_mul_overflow(units, PriceUnits{10}, &units) || __builtin_add_overflow(units, digit, &units))
            return std::nullopt;
    }
    // Past the fourth decimal: half to even, as the currency type rounds.
    if (decimals.size() > 4) {
        // Exactly half means a 5 followed by nothing but zeros. "0.00025" stays at 2 units because
        // 2 is even; "0.00035" goes from 3 to 4.
        const std::string rest = decimals.substr(4);
        const bool half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        const bool above = rest[0] > '5' || (rest[0] == '5' && !half);
        if ((above || (half && units % 2 != 0)) && __builtin_add_overflow(units, 1, &units))
            return std::nullopt;
    }
    return negative ? -units : units;
}

double PriceToDouble(PriceUnits price)
{
    return static_cast<double>(price) / static_cast<double>(kPriceScale);
}

QString PriceText(PriceUnits price)
{
    const bool negative = price < 0;
    // Unsigned, so the most negative price has its magnitude too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(price) : static_cast<uint64_t>(price);
    QString whole = QString::number(magnitude / kPriceScale);
    // Goes from the right, so an insertion does not shift the positions still to come: "1234567"
    // becomes "1234,567", then "1,234,567".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    // The padding keeps leading zeros: a remainder of 50 is "0050" and ends as "005", where the
    // bare number would end as "5". A whole price loses all four zeros and gets no point.
    QString decimals = QString::number(magnitude % kPriceScale).rightJustified(4, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (!decimals.isEmpty())
        text += QLatin1Char('.') + decimals;
    return text;
}

// Multiplies integers of four decimals each, so the product has eight and is divided back to four.
// A quantity of 2.5 at price 1000000 (100) is 25000 * 1000000 / 10000 = 2500000, that is 250.0. A
// quantity that is not finite, or a value that does not fit 64 bits, gives nothing.
std::optional<double> CatalogueAmount(double quantity, PriceUnits price)
{
    if (!std::isfinite(quantity))
        return std::nullopt;
    const double scaled = std::nearbyint(quantity * static_cast<double>(kPriceScale));
    if (!(std::fabs(scaled) < 9223372036854775808.0))
        return std::nullopt;
    const int64_t q = static_cast<int64_t>(scaled);
    int64_t product = 0;
    if (__builtin_mul_overflow(q, price, &product))
        return std::nullopt;
    const int64_t amount = product / kPriceScale;  // truncated toward zero
    if (amount == 0)
        return 0.0;
    // Divided, not multiplied by 0.0001, so the double is the nearest to
    // the decimal amount.
    return static_cast<double>(amount) / static_cast<double>(kPriceScale);
}

// ---- the database ----

CatalogueDatabase::CatalogueDatabase(QString path) : path_(std::move(path))
{
    // Qt finds connections by name, and adding one under a name in use replaces the old. The
    // counter gives each object its own name, also when objects are made on several threads.
    static std::atomic<int> counter{0};
    connection_ = QStringLiteral("jq_catalogue_%1").arg(++counter);
}

CatalogueDatabase::~CatalogueDatabase()
{
    Close();
}

// The overloads give false so that callers can return them directly. This one puts the same text
// in both fields and clears the detail of an earlier failure.
bool CatalogueDatabase::Fail(const QString& reason)
{
    lastError_ = errorText_ = reason;
    errorDetail_.clear();
    return false;
}

bool CatalogueDatabase::Fail(const QString& text, const QString& detail)
{
    // Sets the joined message first; the two assignments below then replace the separate parts and
    // have to follow it.
    Fail(Message(text, {}, detail));
    errorText_ = text;
    errorDetail_ = detail;
    return false;
}

bool CatalogueDatabase::Fail(bool writing, const QSqlError& error)
{
    return Fail(Message(writing ? kWriteFailed : kReadFailed, ReasonOf(error), {}), DetailOf(error));
}

bool CatalogueDatabase::FailOpen(const QString& reason, const QString& detail)
{
    // Closed first, so a failed open leaves no half-ready connection behind and IsOpen gives
    // false.
    Close();
    const QString where = QDir::toNativeSeparators(path_);
    Fail(Message(kOpenFailed, reason, detail.isEmpty() ? where : where + QLatin1Char('\n') + detail));
    // The file's name is the user's to read; the driver's words are detail.
    errorText_ = Message(kOpenFailed, reason, where);
    errorDetail_ = detail;
    return false;
}

std::optional<CatalogueDatabase::Problem> CatalogueDatabase::CheckWhole(QSqlDatabase& db)
{
    // A damaged page shows only when it is read; a catalogue that quietly
    // loses its records must not look like an empty one.
    QSqlQuery check(db);
    // At most five findings are asked for; a sound file gives the single row "ok".
    if (!check.exec(QStringLiteral("PRAGMA quick_check(5)"))) {
        // Only the codes for damage set the flag: a file that another program holds is a problem,
        // but not a damaged file.
        fileDamaged_ = IsDamage(check.lastError());
        return Problem{ReasonOf(check.lastError()), DetailOf(check.lastError())};
    }
    QStringList findings;
    while (check.next())
        findings << check.value(0).toString();
    if (findings == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    fileDamaged_ = true;
    return Problem{kDamaged, findings.join(QLatin1Char('\n'))};
}

std::optional<CatalogueDatabase::Problem> CatalogueDatabase::Connect()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    // Another program may hold the file for a moment.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open())
        return Problem{ReasonOf(db.lastError()), DetailOf(db.lastError())};
    // Comes before the CREATE statements, so nothing is written into a file found damaged. A new,
    // still empty database passes.
    if (std::optional<Problem> problem = CheckWhole(db))
        return problem;
    // IF NOT EXISTS makes this change nothing in a complete catalogue and add what is absent from
    // another.
    for (const char* statement : kCreateStatements) {
        QSqlQuery query(db);
        if (!query.exec(QString::fromUtf8(statement)))
            return Problem{ReasonOf(query.lastError()), DetailOf(query.lastError())};
    }
    return std::nullopt;
}

bool CatalogueDatabase::Open()
{
    // An open connection is kept as it is, and the file is not checked again.
    if (IsOpen())
        return true;
    fileDamaged_ = false;
    // SQLite takes an empty file for a new catalogue; it is what is left of
    // one, and the records it held are gone.
    if (IsEmptyFile(path_)) {
        fileDamaged_ = true;
        return FailOpen(QStringLiteral("データベースのファイルが空です。"));
    }
    // The connection's handles are gone by the time a failure closes it.
    if (const std::optional<Problem> problem = Connect())
        return FailOpen(problem->reason, problem->detail);
    return true;
}

bool CatalogueDatabase::IsOpen() const
{
    // The false keeps Qt from opening the connection merely because it is looked up.
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

void CatalogueDatabase::Close()
{
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        // This handle has to be gone before removeDatabase, which expects the connection to be out
        // of use; hence the inner block.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool CatalogueDatabase::Exec(QSqlQuery& query)
{
    if (query.exec())
        return true;
    // The wording of the error hangs on the statement's first word, so a reading query run through
    // here has to begin with SELECT.
    const bool reading = query.lastQuery().startsWith(QStringLiteral("SELECT"));
    return Fail(!reading, query.lastError());
}

// A read that stops part way says so through ok and LastError, never by
// giving fewer rows as if that were all.
std::vector<CategoryPair> CatalogueDatabase::Pairs(const QString& sql, bool* ok)
{
    std::vector<CategoryPair> pairs;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(sql);
    bool read = Exec(query);
    if (read) {
        while (query.next())
            pairs.push_back({query.value(0).toString(), query.value(1).toString()});
        // next() gives false both at the end and on an error; lastError() tells them apart. Rows
        // read before the error stay in the result, so a caller needs ok to know whether they are
        // complete.
        read = !query.lastError().isValid() || Fail(false, query.lastError());
    }
    if (ok)
        *ok = read;
    return pairs;
}

// RowNo grows with each row inserted, and ChangeCategoryRows inserts in list order, so the rows
// come back in the order they were saved.
std::vector<CategoryPair> CatalogueDatabase::CategoryRows(bool* ok)
{
    return Pairs(QStringLiteral("SELECT Type1, Type2 FROM \"単価分類\" ORDER BY RowNo"), ok);
}

std::vector<CategoryPair> CatalogueDatabase::RecordCategories(bool* ok)
{
    return Pairs(QStringLiteral("SELECT DISTINCT Type1, Type2 FROM \"単価\" ORDER BY Type1, Type2"), ok);
}

bool CatalogueDatabase::ReplaceCategoryRows(const std::vector<CategoryPair>& rows)
{
    return ChangeCategoryRows([&rows](const std::vector<CategoryPair>&) { return rows; });
}

// Reads the rows, lets change work out the new list and writes that list in place of the old one.
// change runs while the write lock is held, so other writers wait until it is done.
bool CatalogueDatabase::ChangeCategoryRows(const CategoryChange& change)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    Transaction transaction(db, true);
    if (!transaction.Started())
        return Fail(true, transaction.Error());
    bool read = false;
    const std::vector<CategoryPair> now = CategoryRows(&read);
    if (!read)
        return false;
    const std::vector<CategoryPair> rows = change(now);
    // Nothing to write: the destructor ends the transaction and frees the lock.
    if (rows == now)
        return true;
    QSqlQuery clear(db);
    clear.prepare(QStringLiteral("DELETE FROM \"単価分類\""));
    if (!Exec(clear))
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO \"単価分類\" (Type1, Type2) VALUES (?, ?)"));
    for (const CategoryPair& row : rows) {
        insert.bindValue(0, Capped(row.type1));
        insert.bindValue(1, Capped(row.type2));
        if (!Exec(insert))
            return false;
    }
    // Evaluated before the transaction object is destroyed, so lastError() tells of the commit and
    // not of the rollback.
    return transaction.Commit() || Fail(true, db.lastError());
}

std::vector<CatalogueRecord> CatalogueDatabase::Records(const CatalogueFilter& filter, bool* ok)
{
    std::vector<CatalogueRecord> records;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // The ID settles the order of records that share a SortKey.
    query.prepare(QString::fromUtf8(kSelectFields) + QString::fromUtf8(kFilterWhere) +
                  QStringLiteral("ORDER BY SortKey, ID"));
    BindFilter(query, filter);
    bool read = Exec(query);
    if (read) {
        while (query.next())
            records.push_back(RecordFrom(query));
        read = !query.lastError().isValid() || Fail(false, query.lastError());
    }
    if (ok)
        *ok = read;
    return records;
}

std::optional<CatalogueRecord> CatalogueDatabase::Record(int64_t id)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(QString::fromUtf8(kSelectFields) + QStringLiteral("WHERE ID = ?"));
    query.bindValue(0, static_cast<qlonglong>(id));
    // Nothing comes back for an unknown id and for a failed read alike; just the failed read sets
    // an error text.
    if (!Exec(query) || !query.next())
        return std::nullopt;
    return RecordFrom(query);
}

int CatalogueDatabase::CountRecords(const CatalogueFilter& filter)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM \"単価\" ") + QString::fromUtf8(kFilterWhere));
    BindFilter(query, filter);
    // A failed count gives 0 as well, with the error text set by Exec.
    if (!Exec(query) || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Has to run inside the caller's transaction, because shifting the other records and inserting
// this one belong together. The record goes before beforeId, or last when that is 0 or not found.
// On success it holds what was stored: the cut texts, the computed money and the new id.
std::optional<int64_t> CatalogueDatabase::InsertLocked(CatalogueRecord& record, int64_t beforeId)
{
    const std::optional<double> money = CatalogueAmount(record.suryo, record.tanka);
    if (!money) {
        Fail(QStringLiteral("数量×単価が大きすぎます。"));
        return std::nullopt;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    qlonglong sortKey = 0;
    QSqlQuery find(db);
    find.prepare(QStringLiteral("SELECT SortKey FROM \"単価\" WHERE ID = ?"));
    find.bindValue(0, static_cast<qlonglong>(beforeId));
    if (!Exec(find))
        return std::nullopt;
    if (beforeId != 0 && find.next()) {
        // Records from this place on move up by one and the new one takes the freed key. Inserting
        // before key 2 in 1, 2, 3 turns the others into 1, 3, 4, and the new record gets 2.
        sortKey = find.value(0).toLongLong();
        QSqlQuery shift(db);
        shift.prepare(QStringLiteral("UPDATE \"単価\" SET SortKey = SortKey + 1 WHERE SortKey >= ?"));
        shift.bindValue(0, sortKey);
        if (!Exec(shift))
            return std::nullopt;
    } else {
        QSqlQuery last(db);
        // COALESCE covers the empty table, where MAX is NULL: the first key is then 1.
        last.prepare(QStringLiteral("SELECT COALESCE(MAX(SortKey), 0) + 1 FROM \"単価\""));
        if (!Exec(last) || !last.next())
            return std::nullopt;
        sortKey = last.value(0).toLongLong();
    }
    record.type1 = Capped(record.type1);
    record.type2 = Capped(record.type2);
    record.name = Capped(record.name);
    record.kikaku = Capped(record.kikaku);
    record.tani = Capped(record.tani, kMaxCatalogueUnit);
    record.sansyo = Capped(record.sansyo);
    record.money = *money;
    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO \"単価\" (Type1, Type2, Name, Kikaku, Tani, Suryo, Tanka, Money, "
                       "Sansyo, SortKey) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Bound by position, so the order has to follow the column list above.
    const QVariantList values = {record.type1,
                                 record.type2,
                                 record.name,
                                 record.kikaku,
                                 record.tani,
                                 record.suryo,
                                 static_cast<qlonglong>(record.tanka),
                                 record.money,
                                 record.sansyo,
                                 sortKey};
    for (int i = 0; i < values.size(); ++i)
        insert.bindValue(i, values[i]);
    if (!Exec(insert))
        return std::nullopt;
    record.id = insert.lastInsertId().toLongLong();
    return record.id;
}

std::optional<int64_t> CatalogueDatabase::InsertRecord(CatalogueRecord& record, int64_t beforeId)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    Transaction transaction(db);
    if (!transaction.Started()) {
        Fail(true, transaction.Error());
        return std::nullopt;
    }
    // On an early return the transaction object rolls back, so no shifted keys remain without the
    // record they made room for.
    const std::optional<int64_t> id = InsertLocked(record, beforeId);
    if (!id)
        return std::nullopt;
    if (!transaction.Commit()) {
        Fail(true, db.lastError());
        return std::nullopt;
    }
    return id;
}

bool CatalogueDatabase::AppendRecords(std::vector<CatalogueRecord>& records)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    Transaction transaction(db);
    if (!transaction.Started())
        return Fail(true, transaction.Error());
    // One transaction covers the batch: a record that fails takes the ones before it back out of
    // the table.
    for (CatalogueRecord& record : records) {
        if (!InsertLocked(record, 0))
            return false;
    }
    return transaction.Commit() || Fail(true, db.lastError());
}

bool CatalogueDatabase::InsertRecordsBefore(std::vector<CatalogueRecord>& records, int64_t beforeId)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    Transaction transaction(db);
    if (!transaction.Started())
        return Fail(true, transaction.Error());
    // Last record first, each then being the place for the one ahead of it. For A, B before X: B
    // goes before X, then A before B, giving A, B, X. With beforeId 0, B is appended and A still
    // lands before it. Going forwards with the same chaining would reverse them.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        const std::optional<int64_t> id = InsertLocked(*record, beforeId);
        if (!id)
            return false;
        beforeId = *id;
    }
    return transaction.Commit() || Fail(true, db.lastError());
}

// SortKey is left alone, so the record keeps its place. The money is written back into the
// caller's record, while the texts are cut just in what is stored.
bool CatalogueDatabase::UpdateRecord(CatalogueRecord& record)
{
    const std::optional<double> money = CatalogueAmount(record.suryo, record.tanka);
    if (!money)
        return Fail(QStringLiteral("数量×単価が大きすぎます。"));
    record.money = *money;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(
        QStringLiteral("UPDATE \"単価\" SET Type1 = ?, Type2 = ?, Name = ?, Kikaku = ?, Tani = ?, "
                       "Suryo = ?, Tanka = ?, Money = ?, Sansyo = ? WHERE ID = ?"));
    const QVariantList values = {Capped(record.type1),
                                 Capped(record.type2),
                                 Capped(record.name),
                                 Capped(record.kikaku),
                                 Capped(record.tani, kMaxCatalogueUnit),
                                 record.suryo,
                                 static_cast<qlonglong>(record.tanka),
                                 record.money,
                                 Capped(record.sansyo),
                                 static_cast<qlonglong>(record.id)};
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    // An UPDATE that matches no row still succeeds, so the count is what shows a missing record.
    // SQLite counts a matched row even when its values stay the same.
    return Exec(query) && (query.numRowsAffected() == 1 || Fail(QStringLiteral("レコードがありません。")));
}

bool CatalogueDatabase::DeleteRecord(int64_t id)
{
    return Update(QStringLiteral("DELETE FROM \"単価\" WHERE ID = ?"), {static_cast<qlonglong>(id)}) == 1;
}

std::optional<int64_t> CatalogueDatabase::MoveRecord(int64_t id, int64_t beforeId)
{
    // The record's own row would be gone by the time InsertLocked looks for the place, and the
    // record would end up last.
    if (id == beforeId)
        return std::nullopt;
    std::optional<CatalogueRecord> record = Record(id);
    if (!record)
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    Transaction transaction(db);
    if (!transaction.Started()) {
        Fail(true, transaction.Error());
        return std::nullopt;
    }
    QSqlQuery remove(db);
    // The record is deleted and inserted anew, and AUTOINCREMENT does not give an id twice. The
    // old id is therefore void, and callers go on with the returned one.
    remove.prepare(QStringLiteral("DELETE FROM \"単価\" WHERE ID = ?"));
    remove.bindValue(0, static_cast<qlonglong>(id));
    if (!Exec(remove))
        return std::nullopt;
    const std::optional<int64_t> newId = InsertLocked(*record, beforeId);
    if (!newId)
        return std::nullopt;
    if (!transaction.Commit()) {
        Fail(true, db.lastError());
        return std::nullopt;
    }
    return newId;
}

// Gives the number of rows changed, or -1 on failure. 0 means that nothing matched, which the
// category edits count as success.
int CatalogueDatabase::Update(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    return Exec(query) ? query.numRowsAffected() : -1;
}

// No type2 means all second levels of type1; an empty one means just the records without a second
// level. Only records are deleted; the category table changes through ChangeCategoryRows.
int CatalogueDatabase::DeleteCategory(const QString& type1, const std::optional<QString>& type2)
{
    if (type2)
        return Update(QStringLiteral("DELETE FROM \"単価\" WHERE Type1 = ? AND Type2 = ?"),
                      {Capped(type1), Capped(*type2)});
    return Update(QStringLiteral("DELETE FROM \"単価\" WHERE Type1 = ?"), {Capped(type1)});
}

// If records already carry the new name, the two groups cannot be told apart afterwards: they have
// become one category.
int CatalogueDatabase::RenameFirstLevel(const QString& from, const QString& to)
{
    return Update(QStringLiteral("UPDATE \"単価\" SET Type1 = ? WHERE Type1 = ?"), {Capped(to), Capped(from)});
}

int CatalogueDatabase::RenameSecondLevel(const QString& type1, const QString& from, const QString& to)
{
    return Update(QStringLiteral("UPDATE \"単価\" SET Type2 = ? WHERE Type1 = ? AND Type2 = ?"),
                  {Capped(to), Capped(type1), Capped(from)});
}

int CatalogueDatabase::MoveSecondLevel(const QString& fromType1, const QString& type2, const QString& toType1)
{
    return Update(QStringLiteral("UPDATE \"単価\" SET Type1 = ? WHERE Type1 = ? AND Type2 = ?"),
                  {Capped(toType1), Capped(fromType1), Capped(type2)});
}

// ---- the starter catalogue ----

namespace {

// One line of the starter catalogue; none for a malformed one.
std::optional<CatalogueRecord> SeedRecord(QString line)
{
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const QStringList fields = line.split(QLatin1Char('\t'));
    // The fields are the two category levels, name, kikaku, tani, quantity, price and sansyo. A
    // line with a tab too many or too few is dropped.
    if (fields.size() != 8)
        return std::nullopt;
    bool quantityOk = false;
    const double quantity = fields[5].trimmed().isEmpty() ? 0 : fields[5].trimmed().toDouble(&quantityOk);
    const std::optional<PriceUnits> price = ParsePrice(fields[6]);
    // quantityOk stays false for an empty quantity, which counts as 0, hence the second test. The
    // amount is tried here because InsertLocked would refuse it later, and the whole batch with
    // it.
    if ((!quantityOk && !fields[5].trimmed().isEmpty()) || !price || !CatalogueAmount(quantity, *price))
        return std::nullopt;
    CatalogueRecord record;
    record.type1 = fields[0];
    record.type2 = fields[1];
    record.name = fields[2];
    record.kikaku = fields[3];
    record.tani = fields[4];
    record.suryo = quantity;
    record.tanka = *price;
    record.sansyo = fields[7];
    return record;
}

// Bounds the records held in memory between two calls of take, and with them the size of each
// transaction when seeding.
constexpr std::size_t kSeedBatch = 2000;

}  // namespace

// Hands the records to take in batches. A missing file is success without a call to take. A file
// that is too large, unreadable or has an overlong line sets refusal, whereas a false from take
// ends the reading without touching it. Malformed records are skipped.
bool ReadSeedRecords(const QString& seedFile, const SeedBatch& take, QString* refusal)
{
    const QString where = QDir::toNativeSeparators(seedFile);
    auto refuse = [refusal](const QString& reason) {
        if (refusal)
            *refusal = reason;
        return false;
    };
    const QFileInfo info(seedFile);
    if (!info.isFile())
        return true;  // none shipped: an empty catalogue
    // One arg() call each, so a "%2" in the file's name stays as it is.
    const QString tooLarge = QStringLiteral("初期データのファイル「%1」が大きすぎます（%2 MB まで）。")
                                 .arg(where, QString::number(kMaxSeedBytes >> 20));
    if (info.size() > kMaxSeedBytes)
        return refuse(tooLarge);
    QFile file(seedFile);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("初期データのファイル「%1」を読み込めません。").arg(where));
    std::vector<CatalogueRecord> batch;
    qint64 read = 0;
    int number = 0;
    while (!file.atEnd()) {
        // The length is capped just above the limit, so an overlong line shows by its size without
        // being read whole.
        const QByteArray line = file.readLine(kMaxSeedLineBytes + 2);
        read += line.size();
        ++number;
        // A blank line still holds its line break, so an empty result before the end points to a
        // failed read.
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            return refuse(QStringLiteral("初期データのファイル「%1」を読み込めません。").arg(where));
        if (line.size() > kMaxSeedLineBytes)
            return refuse(QStringLiteral("初期データのファイル「%1」の %2 行目が長すぎます（%3 KB まで）。")
                              .arg(where, QString::number(number), QString::number(kMaxSeedLineBytes >> 10)));
        // The file may have grown since it was measured.
        if (read > kMaxSeedBytes)
            return refuse(tooLarge);
        if (number == 1)
            continue;  // the header
        QString text = QString::fromUtf8(line);
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (std::optional<CatalogueRecord> record = SeedRecord(text))
            batch.push_back(std::move(*record));
        if (batch.size() >= kSeedBatch) {
            if (!take(batch))
                return false;
            batch.clear();
        }
    }
    // Hands over what remains below a full batch.
    return batch.empty() || take(batch);
}

std::vector<CatalogueRecord> ReadSeedRecords(const QString& seedFile)
{
    std::vector<CatalogueRecord> records;
    const bool read = ReadSeedRecords(seedFile, [&records](std::vector<CatalogueRecord>& batch) {
        records.insert(records.end(), batch.begin(), batch.end());
        return true;
    });
    // After a failure the records read so far are not given out as if they were the whole.
    return read ? records : std::vector<CatalogueRecord>();
}

bool SeedCatalogue(const QString& databaseFile, const QString& seedFile, QString* refusal)
{
    // A catalogue with content is not overwritten; a missing or empty file goes on to be seeded.
    if (QFileInfo::exists(databaseFile) && !IsEmptyFile(databaseFile))
        return true;
    const QFileInfo info(databaseFile);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Built beside and renamed into place, so an interrupted seed leaves
    // no half catalogue behind.
    const QString building = databaseFile + QStringLiteral(".new");
    // A file left by an interrupted seed would otherwise be opened and added to.
    QFile::remove(building);
    bool ok = false;
    {
        // Lives only in this block, so the connection is closed before the file gets its final
        // name.
        CatalogueDatabase db(building);
        // The categories in the order the starter catalogue gives them.
        std::vector<CategoryPair> categories;
        // Notes each new pair before storing the batch. The search through a plain vector keeps
        // the order of first appearance, which a sorted set would lose.
        auto append = [&db, &categories](std::vector<CatalogueRecord>& batch) {
            for (const CatalogueRecord& record : batch) {
                const CategoryPair pair{record.type1, record.type2};
                if (std::find(categories.begin(), categories.end(), pair) == categories.end())
                    categories.push_back(pair);
            }
            return db.AppendRecords(batch);
        };
        // Each step runs only when the one before succeeded. The category rows come last, since
        // the pairs are complete only once the records are read.
        ok = db.Open() && ReadSeedRecords(seedFile, append, refusal) && db.ReplaceCategoryRows(categories);
    }
    // Replaces an empty file in one step, as it makes a missing one.
    if (ok)
        ok = std::rename(QFile::encodeName(building).constData(), QFile::encodeName(databaseFile).constData()) == 0;
    if (!ok)
        QFile::remove(building);
    return ok;
}

QString DefaultCataloguePath()
{
    return QDir(UserDataFolder()).filePath(QStringLiteral("DB/jq.db"));
}

QString DefaultSeedPath()
{
    return QDir(ExecutableFolder()).filePath(QStringLiteral("DB/jq.tsv"));
}

QString RegistrationNote(const QString& constructionName, const QDate& date)
{
    // The date takes the short form of the default locale, so the same day can give different
    // texts under different locales.
    return constructionName + QLatin1Char('(') + QLocale().toString(date, QLocale::ShortFormat) +
           QStringLiteral(":登録)");
}

}  // namespace jq
