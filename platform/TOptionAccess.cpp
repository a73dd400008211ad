/*
 * Holds the one stateless accessor object that OptionDlg points to.
 */
#include "TOptionAccess.h"

namespace jq {

namespace {
const TOptionAccess accessors;
}

const TOptionAccess* const OptionDlg = &accessors;

}  // namespace jq
