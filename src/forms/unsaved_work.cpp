#include "forms/unsaved_work.h"

#include "forms/platform.h"
#include "forms/refusal_view.h"

#include <algorithm>
#include <vector>

namespace forms {

namespace {

// The windows that can hold unsaved work, in the order the end asks them
// (windows of the same order in the order they were made).
std::vector<UnsavedWork*>& holders()
{
    static std::vector<UnsavedWork*> all;
    return all;
}

bool stillThere(const UnsavedWork* holder)
{
    return std::find(holders().begin(), holders().end(), holder) != holders().end();
}

} // namespace

UnsavedWork::UnsavedWork(int endOrder)
    : m_endOrder(endOrder)
{
    std::vector<UnsavedWork*>& all = holders();
    const auto after = std::upper_bound(all.begin(), all.end(), endOrder,
                                        [](int order, const UnsavedWork* h) { return order < h->m_endOrder; });
    all.insert(after, this);
}

UnsavedWork::~UnsavedWork()
{
    std::erase(holders(), this);
}

void endProgramOfferingUnsavedWork()
{
    // The windows as they stand when the end begins; one that goes while
    // another asks (its save dialog runs the event loop) is passed over.
    const std::vector<UnsavedWork*> asked = holders();
    for (UnsavedWork* holder : asked) {
        if (!stillThere(holder) || !holder->hasUnsavedWork())
            continue;
        const int answer = showNotice(holder->saveQuestion());
        if (answer == vbNo)
            continue;
        if (answer != vbYes || !holder->saveWork())
            return;
    }
    // Every question answered: only now does any work go.
    for (UnsavedWork* holder : asked) {
        if (stillThere(holder))
            holder->letWorkGo();
    }
    endProgram();
}

} // namespace forms
