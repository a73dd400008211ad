#pragma once
// The rich texts a new document's estimate-cover memos start with; the
// estimate cover also prints them on a blank form. RTF in code page 932.

#include <string>

namespace jq {

// Conditions: two lines in ＭＳ 明朝 11 pt to fill in, then an empty 10 pt
// paragraph in ＭＳ Ｐゴシック.
const std::string& DefaultConditionsRtf();
// Contents: "別紙内訳書の通り。" and "別紙の通り。" in ＭＳ 明朝 11 pt.
const std::string& DefaultContentsRtf();

}  // namespace jq
