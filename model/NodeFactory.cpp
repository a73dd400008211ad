#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TKeihiNode.h"
#include "TNode.h"
#include "Tables.h"

namespace jq {

TNodeBase* CreateNodeByType(uint8_t kind)
{
    switch (kind) {
        case kNode:
            return new TNode;
        case kIssikiNode:
            return new TIssikiNode;
        case kGokeiNode:
            return new TGokeiNode;
        case kSyokeiNode:
            return new TSyokeiNode;
        case kRuikeiNode:
            return new TRuikeiNode;
        case kTytleNode:
            return new TTytleNode;
        case kVoidNode:
            return new TVoidNode;
        case kSyukeiNode:
            return new TSyukeiNode;
        case kUtiwakeNode:
            return new TUtiwakeNode;
        case kKeihiNode:
            return new TKeihiNode;
        default:
            return nullptr;
    }
}

}  // namespace jq
