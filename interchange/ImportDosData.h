#pragma once
// The reader of the DOS edition's data files (".JQ3"): a 104-byte header
// and packed 2106-byte item records whose levels give the cost tree.
// The whole file is read and checked into a tree of its own before the
// document is touched, so a refused file leaves the open document as it was.

#include <cstddef>
#include <string>
#include <string_view>

#include "TNodeBase.h"

namespace jq {

class TJQData;

inline constexpr const char* kDosOpenFailedMessage = "ファイルをオープンできません。";
inline constexpr const char* kDosSignatureMessage =
    "このデータは DOS版 RErazo ver3.0 用ではありません。\n\rver2.1 ver2.2の場合は、DOS版 RErazo ver3.0 "
    "を使用して\n\rver3.0に変更してから読み込んでください。";
inline constexpr const char* kDosShortHeaderMessage = "旧ＪＱデータのヘッダーが途中で切れています。";
inline constexpr const char* kDosStartMonthMessage = "旧ＪＱデータの開始年月が正しくありません。";
inline constexpr const char* kDosTooLargeMessage = "旧ＪＱデータが大きすぎます。";

inline constexpr std::size_t kDosHeaderBytes = 104;
inline constexpr std::size_t kDosRecordBytes = 2106;
// A DOS job held a few thousand records at most; anything far larger is no
// such file, and the limit bounds what one read may allocate.
inline constexpr std::size_t kDosMaxFileBytes = 32u << 20;
// Levels 0..7 each have a slot naming the table their records go into.
inline constexpr int kDosLevelSlots = 8;
// Month-block entry k is the old file's (k+1)-th month and goes into
// document month k + 1. The document has months 1..59, so entries 0..58 are
// carried; entry 59 has no column left.
inline constexpr int kDosCarriedMonths = kMonthCount - 1;

// Reads the bytes of a ".JQ3" file and, only when all of them were read,
// replaces the root table's rows and the start month; the rest of the
// document is not touched. False with the message to show in errorText. A
// record cut off by the end of the file is dropped.
bool ImportDosBytes(TJQData& document, std::string_view bytes, std::string& errorText);

// The same for the file named by the document's path.
bool ImportDosData(TJQData& document, std::string& errorText);

}  // namespace jq
