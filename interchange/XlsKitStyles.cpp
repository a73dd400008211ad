// The spreadsheet kit's styles: a cell's style cloned with one change
// (bold, alignment, a border side), and a cell's look for checking.
#include "XlsKit.h"

#include "XlsKitImpl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>

namespace jq::xls {

namespace {

// Restyles single cells without editing a shared format: the three Put methods check their code,
// then StyleCell finds the cell and ChangeStyle appends a changed copy of its xf and points the
// cell at it. A font or border change copies that font or border too, because an xf refers to them
// by index. A cache lets equal requests end at one copy. GetLook follows the same indices and only
// reads.
enum StyleChange { kChangeFont = 1, kChangeHorz = 2, kChangeBorder = 3 };

// Counts only children called name, from 0. An index that is negative or past the end gives a null
// node, on which further pugixml lookups yield empty results.
pugi::xml_node NthChild(pugi::xml_node parent, const char* name, int32_t index)
{
    int32_t i = 0;
    for (auto child : parent.children(name))
        if (i++ == index)
            return child;
    return {};
}

// The number of entries before the append is the new entry's index: a list of 5 returns 5 and gets
// count 6. Callers then take last_child as the new entry, so nothing may be appended in between.
int32_t AppendCopy(pugi::xml_node list, pugi::xml_node source, const char* name)
{
    const int32_t index = static_cast<int32_t>(std::distance(list.children(name).begin(), list.children(name).end()));
    if (source)
        list.append_copy(source);
    else
        list.append_child(name);
    list.remove_attribute("count");
    list.prepend_attribute("count") = index + 1;
    return index;
}

}  // namespace

// Gives the cell a copy of its style with one change, so that the other
// cells sharing the style keep theirs; equal changes share one copy.
static bool ChangeStyle(Book::Impl& impl, StoredCell& cell, int change, int32_t value)
{
    cell.marks |= kNewStyle;
    // A negative style means the cell has none of its own and counts as style 0.
    const int32_t xfIndex = std::max(cell.style, 0);
    // Two cells of style 3 made bold share one key, so the second takes the first one's copy.
    // Centring them afterwards is keyed by the index of that bold copy, so changes add up.
    const auto key = std::make_tuple(xfIndex, change, value);
    auto cached = impl.styleCache.find(key);
    if (cached != impl.styleCache.end()) {
        cell.style = cached->second;
        return true;
    }
    pugi::xml_node xf = NthChild(impl.cellXfs, "xf", xfIndex);
    if (!xf)
        xf = NthChild(impl.cellXfs, "xf", 0);
    const int32_t newIndex = AppendCopy(impl.cellXfs, xf, "xf");
    pugi::xml_node copy = impl.cellXfs.last_child();
    auto setAttribute = [&](const char* name, int32_t v) {
        copy.remove_attribute(name);
        copy.append_attribute(name) = v;
    };
    if (change == kChangeFont) {
        // copy still carries the original's fontId here. The font is copied as well, since other
        // xf entries may refer to it.
        pugi::xml_node font = NthChild(impl.fonts, "font", copy.attribute("fontId").as_int(0));
        const int32_t fontIndex = AppendCopy(impl.fonts, font, "font");
        pugi::xml_node newFont = impl.fonts.last_child();
        if (!newFont.child("b"))
            newFont.prepend_child("b");
        setAttribute("fontId", fontIndex);
        setAttribute("applyFont", 1);
    } else if (change == kChangeHorz) {
        pugi::xml_node alignment = copy.child("alignment");
        // The schema puts alignment first among an xf's children, hence prepend.
        if (!alignment)
            alignment = copy.prepend_child("alignment");
        // For kHorzGeneral neither branch below applies: the absent attribute itself means
        // general.
        alignment.remove_attribute("horizontal");
        if (value == kHorzLeft)
            alignment.append_attribute("horizontal") = "left";
        if (value == kHorzCenter)
            alignment.append_attribute("horizontal") = "center";
        setAttribute("applyAlignment", 1);
    } else {
        // Indexed by the Side that PutLine casts to an integer, so this order has to match that
        // enum's values.
        static const char* const kSides[] = {"top", "bottom", "left", "right"};
        static const char* const kOrder[] = {"left", "right", "top", "bottom", "diagonal"};
        const char* sideName = kSides[value];
        pugi::xml_node border = NthChild(impl.borders, "border", copy.attribute("borderId").as_int(0));
        const int32_t borderIndex = AppendCopy(impl.borders, border, "border");
        pugi::xml_node newBorder = impl.borders.last_child();
        pugi::xml_node side = newBorder.child(sideName);
        if (!side) {
            // Border sides must stand in the schema's order.
            pugi::xml_node after;
            // Leaves after on the nearest present side that precedes sideName. For top in a border
            // holding left and bottom, after is left and top lands between them; with no earlier
            // side it goes to the front.
            for (const char* name : kOrder) {
                if (std::strcmp(name, sideName) == 0)
                    break;
                if (auto found = newBorder.child(name))
                    after = found;
            }
            side = after ? newBorder.insert_child_after(sideName, after) : newBorder.prepend_child(sideName);
        }
        // The old colour has to go, or the one appended below would be a second.
        while (auto child = side.first_child())
            side.remove_child(child);
        side.remove_attribute("style");
        side.append_attribute("style") = "thin";
        side.append_child("color").append_attribute("auto") = 1;
        setAttribute("borderId", borderIndex);
        setAttribute("applyBorder", 1);
    }
    impl.styleCache[key] = newIndex;
    cell.style = newIndex;
    return true;
}

static bool StyleCell(Book::Impl* impl, std::string_view reference, int change, int32_t value)
{
    CellPos pos;
    if (!ParseCellName(reference, pos))
        return false;
    Sheet& sheet = impl->Current();
    std::string reason;
    if (!impl->LoadSheet(sheet, reason))
        return false;
    return ChangeStyle(*impl, MakeCell(sheet, pos), change, value);
}

bool Book::PutFontStyle(int32_t code, std::string_view reference)
{
    if (!NeedWritable())
        return false;
    if (code != kFontBold)
        return Fail(kErrStyle, "フォントスタイルの指定が正しくありません。");
    if (!StyleCell(impl_.get(), reference, kChangeFont, code))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    return true;
}

bool Book::PutPosHorz(int32_t code, std::string_view reference)
{
    if (!NeedWritable())
        return false;
    if (code != kHorzGeneral && code != kHorzLeft && code != kHorzCenter)
        return Fail(kErrStyle, "水平位置の指定が正しくありません。");
    if (!StyleCell(impl_.get(), reference, kChangeHorz, code))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    return true;
}

bool Book::PutLine(Side side, int32_t style, std::string_view reference)
{
    if (!NeedWritable())
        return false;
    if (style != kLineThin)
        return Fail(kErrStyle, "罫線の種類の指定が正しくありません。");
    if (!StyleCell(impl_.get(), reference, kChangeBorder, static_cast<int32_t>(side)))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    return true;
}

bool Book::GetLook(std::string_view reference, CellLook& look)
{
    // Reset before any check, so a failed call leaves an empty look and not the previous cell's.
    look = CellLook();
    if (!NeedOpen())
        return false;
    CellPos pos;
    if (!ParseCellName(reference, pos))
        return Fail(kErrReference, "セルの指定が正しくありません。");
    if (impl_->xls)
        return Fail(kErrFormat, "xls形式のブックの書式は読み取れません。");
    Sheet& sheet = impl_->Current();
    std::string reason;
    if (!impl_->LoadSheet(sheet, reason))
        return Fail(kErrFormat, reason);
    impl_->LoadStyles();
    const StoredCell* cell = PeekCell(sheet, pos);
    // A cell that isn't stored, or has no style of its own, is shown with style 0.
    look.Style = cell ? std::max(cell->style, 0) : 0;
    pugi::xml_node xf = NthChild(impl_->cellXfs, "xf", look.Style);
    look.Bold = NthChild(impl_->fonts, "font", xf.attribute("fontId").as_int(0)).child("b") != nullptr;
    look.Horizontal = xf.child("alignment").attribute("horizontal").value();
    pugi::xml_node border = NthChild(impl_->borders, "border", xf.attribute("borderId").as_int(0));
    look.Top = border.child("top").attribute("style").value();
    look.Bottom = border.child("bottom").attribute("style").value();
    look.Left = border.child("left").attribute("style").value();
    look.Right = border.child("right").attribute("style").value();
    return true;
}

}  // namespace jq::xls
