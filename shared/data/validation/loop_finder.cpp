/*
 * Searches depth first with an explicit stack: a record is entered when first reached and cleared
 * once its links run out. Cleared records are remembered between calls, so later searches do not
 * descend into them again.
 */
#include "shared/data/validation/loop_finder.h"

#include <vector>

namespace scorvex {

const Document* LoopFinder::FindFrom(const Document& start) {
    struct Step {
        const Document* Record;
        std::size_t NextLink = 0;
    };
    std::vector<Step> chain{{&start}};
    std::unordered_set<const Document*> entered{&start};

    while (!chain.empty()) {
        Step& step = chain.back();
        // The index advances before anything is pushed, because `push_back` may move the steps and
        // leave `step` dangling.
        const Document* next = link_(*step.Record, step.NextLink++);
        if (next == nullptr) {
            cleared_.insert(step.Record);
            chain.pop_back();
        } else if (!cleared_.contains(next)) {
            // Entered but not yet cleared: it is on the chain.
            if (!entered.insert(next).second) {
                // For links A to B, B to C and C to B, this answers B, not the start A.
                return next;
            }
            chain.push_back({next});
        }
    }
    return nullptr;
}

}  // namespace scorvex
