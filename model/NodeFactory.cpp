/*
 * Turns a kind number into a new default-made row of the matching class, owned by the caller
 * through the unique_ptr. Subtotal and running-total rows come with their default names from their
 * constructors.
 */
#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TKeihiNode.h"
#include "TNode.h"
#include "Tables.h"

namespace jq {

std::unique_ptr<TNodeBase> CreateNodeByType(uint8_t kind)
{
    switch (kind) {
        case kNode:
            return std::make_unique<TNode>();
        case kIssikiNode:
            return std::make_unique<TIssikiNode>();
        case kGokeiNode:
            return std::make_unique<TGokeiNode>();
        case kSyokeiNode:
            return std::make_unique<TSyokeiNode>();
        case kRuikeiNode:
            return std::make_unique<TRuikeiNode>();
        case kTytleNode:
            return std::make_unique<TTytleNode>();
        case kVoidNode:
            return std::make_unique<TVoidNode>();
        case kSyukeiNode:
            return std::make_unique<TSyukeiNode>();
        case kUtiwakeNode:
            return std::make_unique<TUtiwakeNode>();
        case kKeihiNode:
            return std::make_unique<TKeihiNode>();
        // A number outside the known kinds gives null, not a row, so test the result before use.
        default:
            return nullptr;
    }
}

}  // namespace jq
