#pragma once
// What every fuzzer that ends with a document demands of it: it recomputes,
// saves and reads back. A failure aborts, so the fuzzer reports the input.

#include <cstdlib>

#include "ByteStream.h"
#include "TJQData.h"

inline void RequireSaveAndReload(jq::TJQData& doc)
{
    doc.Recompute();
    jq::ByteStream saved;
    if (!doc.WriteTo(saved))
        std::abort();
    jq::TJQData again("again.JQ6");
    if (!again.LoadFromBytes(saved.View()))
        std::abort();
}
