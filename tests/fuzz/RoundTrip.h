#pragma once
// What every fuzzer that ends with a document demands of it: it recomputes,
// saves and reads back. A failure aborts, so the fuzzer reports the input.

#include <cstdlib>

#include "ByteStream.h"
#include "TJQData.h"

// Whether a row, or one inside it, holds a figure past the setters' range
// (among them a total grown past a double, which no file keeps).
inline bool HoldsFigureOutOfRange(const jq::TNodeBase& node)
{
    if (!node.FiguresInRange())
        return true;
    for (int32_t i = 0; i < node.Count(); ++i)
        if (HoldsFigureOutOfRange(*node.ChildNode(i)))
            return true;
    return false;
}

inline void RequireSaveAndReload(jq::TJQData& doc)
{
    doc.Recompute();
    jq::ByteStream saved;
    if (!doc.WriteTo(saved)) {
        // The writer refuses a job it could not read back, and only that.
        if (!HoldsFigureOutOfRange(*doc.Root))
            std::abort();
        return;
    }
    jq::TJQData again("again.JQ6");
    if (!again.LoadFromBytes(saved.View()))
        std::abort();
}
