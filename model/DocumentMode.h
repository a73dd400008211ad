#pragma once
// Which side of the contract a job is open on: its estimate, or its bills
// against the contract. The data file stores it as 0 or 1 in its header.

#include <cstdint>

namespace jq {

enum class DocumentMode : uint8_t { Estimate = 0, Bill = 1 };

}  // namespace jq
