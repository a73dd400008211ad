// The data file: a 1024-byte header, the cost tree as one node record and
// two extension blocks. Files of older versions end after the tree (first
// version) or after block 1, or hold a block 2 that ends after EstimateDate.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "Cp932.h"
#include "Fields.h"
#include "FileIO.h"
#include "TJQData.h"

namespace jq {

namespace {

constexpr std::size_t kHeaderBytes = 1024;
constexpr std::size_t kSignatureBytes = 20;
constexpr int kMarkerMaxLength = 300;

// The mode as the header stores it, and back: a stored value other than
// 0 and 1 is no job's.
int32_t StoredMode(DocumentMode mode)
{
    return static_cast<int32_t>(mode);
}

std::optional<DocumentMode> ModeFromStored(int32_t stored)
{
    switch (stored) {
        case 0:
            return DocumentMode::Estimate;
        case 1:
            return DocumentMode::Bill;
        default:
            return std::nullopt;
    }
}

bool ValidHeader(int32_t year, int32_t month, int32_t changeNumber, int32_t mode)
{
    return year >= TJQData::kMinYear && year <= TJQData::kMaxYear && month >= 1 && month <= 12 && changeNumber >= 0 &&
           changeNumber <= TJQData::kMaxChangeNumber && ModeFromStored(mode).has_value();
}

// Reads a block marker: false when the bytes there are no marker field.
bool ReadMarker(ByteStream& s, std::string& text)
{
    return ReadCStringField(s, text, kMarkerMaxLength);
}

// Whether the node record at the position carries the marker of current
// records after its common body; the stream's position is kept.
bool IsCurrentRecord(ByteStream& s, std::size_t position)
{
    const std::size_t saved = s.Position();
    s.Seek(position + 1);  // the kind byte
    std::string text;
    double pair[2], months[kMonthCount];
    bool current = ReadStringField(s, text) && ReadStringField(s, text) && ReadStringField(s, text) &&
                   ReadStringField(s, text) && ReadDoubleArrayField(s, pair, 2) &&
                   ReadDoubleArrayField(s, months, kMonthCount) && ReadDoubleArrayField(s, months, kMonthCount) &&
                   ReadMarker(s, text) && text == kBlock1Marker;
    s.Seek(saved);
    return current;
}

std::string SystemError(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

}  // namespace

bool TJQData::WriteTo(ByteStream& s) const
{
    if (!ValidHeader(StartMonth.Year(), StartMonth.Month(), ChangeNumber, StoredMode(Mode)))
        return false;
    uint8_t signature[kSignatureBytes] = {};
    const std::string cp932 = ToCp932(Signature);
    const std::string_view cut = CutCp932Bytes(cp932, kSignatureBytes);
    std::copy(cut.begin(), cut.end(), signature);
    const uint8_t zeros[kHeaderBytes - kSignatureBytes - 16] = {};
    if (s.Write(signature, kSignatureBytes) != kSignatureBytes || !s.WriteInt32(StartMonth.Year()) ||
        !s.WriteInt32(StartMonth.Month()) || !s.WriteInt32(ChangeNumber) || !s.WriteInt32(StoredMode(Mode)) ||
        s.Write(zeros, sizeof zeros) != sizeof zeros)
        return false;

    if (!Root->Write(s))
        return false;

    bool ok = WriteCStringField(s, kBlock1Marker) && WriteIntArrayField(s, BillSequence.data(), kMonthCount) &&
              WriteDoubleArrayField(s, Withheld.data(), kMonthCount) &&
              WriteDoubleArrayField(s, Released.data(), kMonthCount) &&
              WriteDoubleArrayField(s, MonthTax.data(), kMonthCount) && WriteDoubleField(s, TaxRate) &&
              WriteStringField(s, TradeCode) && WriteStringField(s, WorkSite) &&
              WriteStringField(s, ConstructionName) && WriteMemoField(s, Address) &&
              WriteMemoField(s, EstimateConditions) && WriteMemoField(s, EstimateContents) &&
              WriteStringField(s, PersonInCharge) && WriteStringField(s, Telephone) && WriteDateField(s, StartDate) &&
              WriteDateField(s, CompletionDate) && WriteStringField(s, OrderNumber);
    for (int i = 1; ok && i < 6; ++i)
        ok = WriteStringField(s, SpareTexts[i]);
    ok = ok && WriteDateField(s, ContractDate) && WriteMemoField(s, FreeCover);
    for (int i = 0; ok && i < kMonthCount; ++i)
        ok = WriteStringField(s, BillNumberTexts[i]);
    ok = ok && WriteStringField(s, SpareTexts[0]) && WriteStringField(s, ConstructionCode) &&
         WriteMemoField(s, BillAddress) && Kanjyos.Write(s);

    return ok && WriteCStringField(s, kBlock2Marker) && WriteStringField(s, PermitIssuer) &&
           WriteStringField(s, PermitClass) && WriteStringField(s, PermitClassNumber) &&
           WriteStringField(s, PermitNumber) && WriteDateField(s, PermitValidFrom) &&
           WriteDateField(s, PermitValidTo) && WriteStringField(s, PermitTypes) && WriteBoolField(s, PermitBlank) &&
           WriteDateField(s, EstimateDate) && WriteStringField(s, RegistrationNumber) &&
           WriteStringField(s, SocialInsurance);
}

bool TJQData::ReadFrom(ByteStream& s)
{
    char signature[kSignatureBytes + 1] = {};
    int32_t year = 0, month = 0, changeNumber = 0, mode = 0;
    if (s.Size() < kHeaderBytes || s.Read(signature, kSignatureBytes) != kSignatureBytes || !s.ReadInt32(year) ||
        !s.ReadInt32(month) || !s.ReadInt32(changeNumber) || !s.ReadInt32(mode))
        return false;
    if (!ValidHeader(year, month, changeNumber, mode))
        return false;
    Signature = FromCp932(signature);
    StartMonth = TYearMonth(year, month, 0);
    ChangeNumber = changeNumber;
    Mode = *ModeFromStored(mode);

    s.Seek(kHeaderBytes);
    std::unique_ptr<TNodeBase> root = CreateNodeByType(kUtiwakeNode);
    root->ClearChildren();
    if (!root->Read(s))
        return false;
    Root = std::move(root);

    // Only a clean end right after the tree or after block 1 marks an older
    // file; an end anywhere inside a marker or a block is a broken file.
    // A tree of current records always had block 1 after it: ending there,
    // it was cut off (perhaps just before the last record's marker).
    if (s.Remaining() == 0)
        return !IsCurrentRecord(s, kHeaderBytes);
    return ReadBlock1(s) && (s.Remaining() == 0 || ReadBlock2(s));
}

bool TJQData::ReadBlock1(ByteStream& s)
{
    std::string marker;
    if (!ReadMarker(s, marker) || marker != kBlock1Marker)
        return false;
    bool ok = ReadIntArrayField(s, BillSequence.data(), kMonthCount) &&
              ReadDoubleArrayField(s, Withheld.data(), kMonthCount) &&
              ReadDoubleArrayField(s, Released.data(), kMonthCount) &&
              ReadDoubleArrayField(s, MonthTax.data(), kMonthCount) && ReadDoubleField(s, TaxRate) &&
              ReadStringField(s, TradeCode) && ReadStringField(s, WorkSite) && ReadStringField(s, ConstructionName) &&
              ReadMemoField(s, Address) && ReadMemoField(s, EstimateConditions) && ReadMemoField(s, EstimateContents) &&
              ReadStringField(s, PersonInCharge) && ReadStringField(s, Telephone) && ReadDateField(s, StartDate) &&
              ReadDateField(s, CompletionDate) && ReadStringField(s, OrderNumber);
    for (int i = 1; ok && i < 6; ++i)
        ok = ReadStringField(s, SpareTexts[i]);
    ok = ok && ReadDateField(s, ContractDate) && ReadMemoField(s, FreeCover);
    for (int i = 0; ok && i < kMonthCount; ++i)
        ok = ReadStringField(s, BillNumberTexts[i]);
    return ok && ReadStringField(s, SpareTexts[0]) && ReadStringField(s, ConstructionCode) &&
           ReadMemoField(s, BillAddress) && Kanjyos.Read(s);
}

bool TJQData::ReadBlock2(ByteStream& s)
{
    std::string marker;
    if (!ReadMarker(s, marker))
        return false;
    // Another text where the marker belongs: no permit fields follow it.
    if (marker == kBlock2Marker &&
        !(ReadStringField(s, PermitIssuer) && ReadStringField(s, PermitClass) &&
          ReadStringField(s, PermitClassNumber) && ReadStringField(s, PermitNumber) &&
          ReadDateField(s, PermitValidFrom) && ReadDateField(s, PermitValidTo) && ReadStringField(s, PermitTypes) &&
          ReadBoolField(s, PermitBlank) && ReadDateField(s, EstimateDate)))
        return false;
    // Files of an earlier third version end here or after the first text;
    // a field that has begun must be whole.
    return s.Remaining() == 0 ||
           (ReadStringField(s, RegistrationNumber) && (s.Remaining() == 0 || ReadStringField(s, SocialInsurance)));
}

bool TJQData::LoadFromBytes(std::string_view bytes)
{
    if (bytes.size() > kMaxFileBytes)
        return false;
    ByteStream stream = ByteStream::Over(bytes);
    return LoadFromStream(stream);
}

bool TJQData::LoadFromStream(ByteStream& stream)
{
    // Read into a fresh document that starts with this one's values, so that
    // fields an older file does not hold keep them, and take it over only
    // when the whole file was read. A file cut while it was read may end at
    // a place where an older file would: it is refused all the same.
    TJQData fresh(FileName);
    fresh.CopyValuesFrom(*this);
    if (!fresh.ReadFrom(stream) || stream.Cut())
        return false;
    ClearUndo();
    CopyValuesFrom(fresh);
    NotifyLeaving(Root.get());
    Root = std::move(fresh.Root);
    return true;
}

bool TJQData::Load()
{
    fileError_.clear();
    // The file is read through the stream's window, never held whole
    // beside the tree it becomes.
    FileSource file;
    std::string reason;
    if (file.Open(FileName, kMaxFileBytes, reason) != FileRead::Ok) {
        fileError_ = FileName + ": " + reason;
        return false;
    }
    ByteStream stream(file);
    if (LoadFromStream(stream)) {
        modified_ = false;
        return true;
    }
    if (!file.ReadError().empty())
        fileError_ = FileName + ": " + file.ReadError();
    return false;
}

bool TJQData::Save(const std::function<bool()>& beforeReplace)
{
    fileError_.clear();
    saveRefusal_.clear();
    // A header Load would refuse is never written; nothing is touched.
    if (!ValidHeader(StartMonth.Year(), StartMonth.Month(), ChangeNumber, StoredMode(Mode)))
        return false;
    // Through a symbolic link, the file it points to is written.
    std::string target, reason;
    if (!ResolveLinks(FileName, target, reason) || !(reason = ReplaceRefusal(target)).empty()) {
        fileError_ = FileName + ": " + reason;
        return false;
    }
    // Straight into the temporary file through the stream's buffer. What
    // Load would refuse is never kept: the writing stops one byte past the
    // limit, before the backup is taken or the file replaced.
    bool tooLarge = false, stopped = false, refusedFigure = false;
    const auto write = [&](ByteSink& sink) {
        ByteStream out(sink);
        out.SetWriteLimit(kMaxFileBytes + 1);
        if (WriteTo(out) && out.Flush())
            return true;
        tooLarge = out.Size() > kMaxFileBytes;
        // The disk took every byte: the job itself holds a figure no file
        // keeps (a total grown past a double).
        refusedFigure = !tooLarge && out.Flush();
        return false;
    };
    const auto backup = [&beforeReplace, &stopped] {
        stopped = beforeReplace && !beforeReplace();
        return !stopped;
    };
    if (ReplaceFile(target, write, reason, backup)) {
        modified_ = false;
        return true;
    }
    if (tooLarge) {
        saveRefusal_ = kTooLargeMessage;
        fileError_ = SystemError(FileName, EFBIG);
    } else if (refusedFigure) {
        saveRefusal_ = jq::kTooLargeMessage;
        fileError_ = FileName + ": " + saveRefusal_;
    } else if (!stopped) {
        fileError_ = FileName + ": " + reason;
    }
    return false;
}

void TJQData::ConvertTaxRow()
{
    for (int32_t i = 0; i < Root->Count(); ++i) {
        const TNodeBase* row = Root->ChildNode(i);
        if (row->NameText() != "消費税")
            continue;
        for (int32_t m = 0; m < kMonthCount; ++m)
            MonthTax[m] = row->MonthAmount(m);
        RemoveRow(Root.get(), i);
        return;
    }
}

}  // namespace jq
