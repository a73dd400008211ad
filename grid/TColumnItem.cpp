/*
 * Holds the look of one grid column and turns it into the DT_ flags its texts are drawn with. The
 * item stores neither its position nor its width: it reaches the grid through its collection,
 * looks up its index there, and reads or sets the width in the grid. Setters that affect the
 * display store the value and then invalidate the column. An item without a grid still takes its
 * settings, but nothing is repainted.
 */
#include "TColumnItem.h"

#include "TColumns.h"
#include "TVRGrid.h"

namespace jq {

namespace {

unsigned AlignFlag(TAlignment align)
{
    switch (align) {
        case taRightJustify:
            return DT_RIGHT;
        case taCenter:
            return DT_CENTER;
        case taLeftJustify:
            break;
    }
    return DT_LEFT;
}

// Top needs no flag, since DT_TOP is 0.
unsigned VerticalFlag(TAlignmentV align)
{
    switch (align) {
        case vCenter:
            return DT_VCENTER;
        case vBottom:
            return DT_BOTTOM;
        case vTop:
            break;
    }
    return 0;
}

}  // namespace

TColumnItem::TColumnItem(TColumns* collection) : collection_(collection) {}

TColumnItem::~TColumnItem() = default;

void TColumnItem::Assign(const TColumnItem& source)
{
    title_ = source.title_;
    titleAlignV_ = source.titleAlignV_;
    titleAlignH_ = source.titleAlignH_;
    titleWordWrap_ = source.titleWordWrap_;
    titleFont_ = source.titleFont_;
    color_ = source.color_;
    // The flag and both fonts are copied as they stand. SetFont would clear the flag, and
    // SetParentFont would put this grid's font in place of the source's.
    parentFont_ = source.parentFont_;
    alignH_ = source.alignH_;
    alignV_ = source.alignV_;
    font_ = source.font_;
    readonly_ = source.readonly_;
    wordWrap_ = source.wordWrap_;
    lineLeft_ = source.lineLeft_;
    lineRight_ = source.lineRight_;
    lineTop_ = source.lineTop_;
    lineBottom_ = source.lineBottom_;
    // Holding figures goes across even where the source's data type said
    // so, since the type stays behind; left unsaid where this column's own
    // type says the same, so a later type still speaks for it.
    const bool figures = source.Figures();
    // A dtInt source with nothing set stores true in a dtString column. In a dtDouble column it
    // stores nothing, so changing that column to dtString later makes Figures() false.
    figures_ = source.figures_ || figures != FiguresByType() ? std::optional<bool>(figures) : std::nullopt;
}

void TColumnItem::SetFigures(bool value)
{
    // Once set, false overrides the data type just as true does. The value is wrapped because
    // Store needs both arguments to have the same type.
    Store(figures_, std::optional<bool>(value));
}

TVRGrid* TColumnItem::Grid() const
{
    // May be null, so the callers test it before use.
    return collection_ ? collection_->GetOwner() : nullptr;
}

int TColumnItem::Index() const
{
    // Looked up on each call, so it follows the item when its place in the collection changes.
    return collection_ ? collection_->IndexOf(this) : -1;
}

void TColumnItem::Invalidate()
{
    if (TVRGrid* grid = Grid())
        grid->InvalidateCol(Index());
}

void TColumnItem::SetTitle(const QString& value)
{
    // Store does not compare with the old value, so setting the same title again also invalidates
    // the column.
    Store(title_, value);
}
void TColumnItem::SetTitleAlignV(TAlignmentV value)
{
    Store(titleAlignV_, value);
}
void TColumnItem::SetTitleAlignH(TAlignment value)
{
    Store(titleAlignH_, value);
}
void TColumnItem::SetTitleWordWrap(bool value)
{
    Store(titleWordWrap_, value);
}
void TColumnItem::SetColor(QColor value)
{
    Store(color_, value);
}
void TColumnItem::SetAlignV(TAlignmentV value)
{
    Store(alignV_, value);
}
void TColumnItem::SetAlignH(TAlignment value)
{
    Store(alignH_, value);
}
void TColumnItem::SetWordWrap(bool value)
{
    Store(wordWrap_, value);
}
void TColumnItem::SetLineLeft(int value)
{
    Store(lineLeft_, value);
}
void TColumnItem::SetLineRight(int value)
{
    Store(lineRight_, value);
}
void TColumnItem::SetLineTop(int value)
{
    Store(lineTop_, value);
}
void TColumnItem::SetLineBottom(int value)
{
    Store(lineBottom_, value);
}
void TColumnItem::SetAutoNumber(bool value)
{
    Store(autoNumber_, value);
}

void TColumnItem::SetTitleFont(const QFont& value)
{
    titleFont_ = value;
    // The one flag covers both fonts: setting the title font also ends the following for the data
    // font, which keeps its present value.
    parentFont_ = false;
    Invalidate();
}

void TColumnItem::SetFont(const QFont& value)
{
    font_ = value;
    parentFont_ = false;
    Invalidate();
}

void TColumnItem::SetParentFont(bool value)
{
    parentFont_ = value;
    // The grid's font is copied once, at this call. Without a grid only the flag changes, and
    // false leaves both fonts as they are.
    if (value) {
        if (TVRGrid* grid = Grid()) {
            titleFont_ = grid->font();
            font_ = grid->font();
        }
    }
    Invalidate();
}

int TColumnItem::Width() const
{
    const TVRGrid* grid = Grid();
    const int index = Index();
    // The index is checked against the grid's own count as well: in a grid of 3 columns, an item
    // at index 3 has width 0.
    return grid && index >= 0 && index < grid->ColCount() ? grid->ColWidths(index) : 0;
}

void TColumnItem::SetWidth(int value)
{
    TVRGrid* grid = Grid();
    const int index = Index();
    // Without a matching grid column the width is dropped, not kept for later.
    if (grid && index >= 0 && index < grid->ColCount())
        grid->SetColWidths(index, value);
}

unsigned TColumnItem::TitleTextFormat() const
{
    // The vertical alignment is left out for a wrapped title, because DT_VCENTER and DT_BOTTOM
    // apply to single-line text only.
    if (titleWordWrap_)
        return AlignFlag(titleAlignH_) | DT_WORDBREAK | DT_EDITCONTROL;
    return AlignFlag(titleAlignH_) | DT_SINGLELINE | VerticalFlag(titleAlignV_);
}

unsigned TColumnItem::DataTextFormat() const
{
    // Wrapped data likewise ignores alignV_, and unlike a wrapped title it goes without
    // DT_EDITCONTROL.
    if (wordWrap_)
        return AlignFlag(alignH_) | DT_WORDBREAK;
    return AlignFlag(alignH_) | DT_SINGLELINE | VerticalFlag(alignV_);
}

}  // namespace jq
