#pragma once
// The unit-price catalogue kept outside the estimates: an SQLite file with
// the records table "単価" and the category table "単価分類". Every statement
// binds its values; writes that belong together run in one transaction, so
// a failure leaves the file as it was. Unit prices are kept exactly, in
// ten-thousandths of a yen, and the amount of a record is always computed
// from its quantity and unit price in integers.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QSqlError;

namespace jq {

// A unit price in ten-thousandths of a yen (four decimals, exact).
using PriceUnits = int64_t;
inline constexpr PriceUnits kPriceScale = 10000;

// The nearest price (ties to even); none for a value that is not finite or
// does not fit.
std::optional<PriceUnits> PriceFromDouble(double value);
// A typed price, read exactly from its decimal text (full-width digits and
// grouping commas allowed, digits past the fourth decimal rounded half to
// even); none when the text is no number or does not fit. An empty text is 0.
std::optional<PriceUnits> ParsePrice(const QString& text);
double PriceToDouble(PriceUnits price);
// "1,234.5678", trailing zeros of the decimals dropped.
QString PriceText(PriceUnits price);

// The amount of a record: the quantity cut to four decimals (rounded half to
// even), times the price, the product truncated toward zero to four
// decimals. None when the product leaves the 64-bit range: such a record is
// refused rather than stored with a wrong amount.
std::optional<double> CatalogueAmount(double quantity, PriceUnits price);

// Longest texts a record keeps, in characters.
inline constexpr int kMaxCatalogueText = 255;
inline constexpr int kMaxCatalogueUnit = 60;

struct CatalogueRecord {
    int64_t id = 0;
    QString type1;  // first-level category
    QString type2;  // second-level category, may be empty
    QString name;
    QString kikaku;
    QString tani;
    double suryo = 0;
    PriceUnits tanka = 0;
    double money = 0;
    QString sansyo;
};

struct CategoryPair {
    QString type1;
    QString type2;
    bool operator==(const CategoryPair&) const = default;
};

// Which records a view shows: every record (level 0), those of a first-level
// category (level 1) or those of one second-level category (level 2).
struct CatalogueFilter {
    int level = 0;
    QString type1;
    QString type2;
};

class CatalogueDatabase {
public:
    explicit CatalogueDatabase(QString path);
    ~CatalogueDatabase();
    CatalogueDatabase(const CatalogueDatabase&) = delete;
    CatalogueDatabase& operator=(const CatalogueDatabase&) = delete;

    // Opens the file (creating it and its tables when missing) after
    // checking it is whole; false with the reason in LastError. An empty or
    // damaged file is refused and FileDamaged says so.
    bool Open();
    bool IsOpen() const;
    void Close();
    const QString& Path() const { return path_; }
    // What the last failure was, for the user: what failed, why where that
    // is known, then the driver's own text.
    const QString& LastError() const { return lastError_; }
    // The same in two parts, for a message box: the program's own words
    // (what failed, why, which file), and the driver's text (SQLite's, in
    // English) as the detail.
    const QString& ErrorText() const { return errorText_; }
    const QString& ErrorDetail() const { return errorDetail_; }
    bool FileDamaged() const { return fileDamaged_; }

    // The category table in its stored order; ok (when given) false when it
    // could not be read.
    std::vector<CategoryPair> CategoryRows(bool* ok = nullptr);
    // Every distinct category pair the records carry, by Type1 then Type2.
    std::vector<CategoryPair> RecordCategories(bool* ok = nullptr);
    // Rewrites the category table with these rows.
    bool ReplaceCategoryRows(const std::vector<CategoryPair>& rows);
    // In one transaction that holds other writers off from the start: gives
    // the category table as it is now to change, and writes the rows change
    // gives back when they differ. False (nothing written) on failure.
    using CategoryChange = std::function<std::vector<CategoryPair>(const std::vector<CategoryPair>& now)>;
    bool ChangeCategoryRows(const CategoryChange& change);

    // The records of the filter in their catalogue order.
    std::vector<CatalogueRecord> Records(const CatalogueFilter& filter, bool* ok = nullptr);
    std::optional<CatalogueRecord> Record(int64_t id);
    int CountRecords(const CatalogueFilter& filter);

    // Posts a new record before the record beforeId (0 or an unknown id:
    // after the last), its amount computed by the amount rule; gives its
    // new id, none when refused.
    std::optional<int64_t> InsertRecord(CatalogueRecord& record, int64_t beforeId);
    // Posts the record's fields (by id) with its amount recomputed.
    bool UpdateRecord(CatalogueRecord& record);
    bool DeleteRecord(int64_t id);
    // Takes the record out and puts it back before beforeId, in one
    // transaction: it gets a new id, which is given back.
    std::optional<int64_t> MoveRecord(int64_t id, int64_t beforeId);

    // Category-wide edits of the records; each gives the records changed or
    // -1 on failure.
    int DeleteCategory(const QString& type1, const std::optional<QString>& type2);
    int RenameFirstLevel(const QString& from, const QString& to);
    int RenameSecondLevel(const QString& type1, const QString& from, const QString& to);
    int MoveSecondLevel(const QString& fromType1, const QString& type2, const QString& toType1);

    // Inserts the records in the given order after the last, in one
    // transaction; false (nothing written) when one is refused.
    bool AppendRecords(std::vector<CatalogueRecord>& records);
    // Puts the records, in their order, before the record beforeId (0: after
    // the last) in one transaction, the last one first, each following one
    // before the one put just before it; false (nothing written) when one
    // is refused.
    bool InsertRecordsBefore(std::vector<CatalogueRecord>& records, int64_t beforeId);

private:
    bool Exec(QSqlQuery& query);
    std::vector<CategoryPair> Pairs(const QString& sql, bool* ok);
    bool Fail(const QString& reason);
    bool Fail(const QString& text, const QString& detail);
    bool Fail(bool writing, const QSqlError& error);
    bool FailOpen(const QString& reason, const QString& detail = {});
    struct Problem {
        QString reason;
        QString detail;
    };
    std::optional<Problem> Connect();
    std::optional<Problem> CheckWhole(QSqlDatabase& db);
    std::optional<int64_t> InsertLocked(CatalogueRecord& record, int64_t beforeId);
    int Update(const QString& sql, const QVariantList& values);

    QString path_;
    QString connection_;
    QString lastError_;
    QString errorText_;
    QString errorDetail_;
    bool fileDamaged_ = false;
};

// The starter catalogue's text form: a header line, then one record a line,
// fields separated by tabs in the order Type1, Type2, Name, Kikaku, Tani,
// Suryo, Tanka, Sansyo. Malformed lines are skipped. It is read a line at
// a time; a file larger than kMaxSeedBytes or with a line longer than
// kMaxSeedLineBytes is no starter catalogue of ours and is refused.
inline constexpr qint64 kMaxSeedBytes = qint64{32} << 20;
inline constexpr qint64 kMaxSeedLineBytes = qint64{64} << 10;
// Hands the records to take a batch at a time; false, with the reason for
// the user in refusal, when the file is refused or cannot be read, or when
// take gives false.
using SeedBatch = std::function<bool(std::vector<CatalogueRecord>& batch)>;
bool ReadSeedRecords(const QString& seedFile, const SeedBatch& take, QString* refusal = nullptr);
// Every record at once; nothing when the file is refused.
std::vector<CatalogueRecord> ReadSeedRecords(const QString& seedFile);

// The user's catalogue file. When it does not exist yet, or is empty (a
// file SQLite would take for a new, empty catalogue), it is made, with the
// records of the starter catalogue shipped in seedFile when that exists.
// False, with the reason in refusal when the starter catalogue is refused,
// and then no catalogue is made: an empty one would never be seeded again.
bool SeedCatalogue(const QString& databaseFile, const QString& seedFile, QString* refusal = nullptr);

// The catalogue in the per-user data folder and the starter catalogue
// "DB/jq.tsv" beside the program it is made from.
QString DefaultCataloguePath();
QString DefaultSeedPath();

// The reference a registered record carries: the job's name, "(", the date
// and ":登録)".
QString RegistrationNote(const QString& constructionName, const QDate& date);

}  // namespace jq
