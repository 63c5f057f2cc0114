#include "graphics/view_item_ref.h"

#include <atomic>
#include <thread>

namespace vialtro {

namespace {

// The head of the list of every live reference.
TViewItemRefBase* RefsHead = nullptr;

std::atomic<std::thread::id>& ViewsThread()
{
    static std::atomic<std::thread::id> id{};
    return id;
}

}  // namespace

bool TViewItemRefBase::OnViewsThread()
{
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id expected{};
    // The first thread to ask becomes the views' thread: the loading one
    // (below), unless a static of another library asked before.
    if (ViewsThread().compare_exchange_strong(expected, self))
        return true;
    return expected == self;
}

TViewItemRefBase::TViewItemRefBase()
{
    if (!OnViewsThread())
        return;
    FNext = RefsHead;
    if (RefsHead)
        RefsHead->FPrev = this;
    RefsHead = this;
}

TViewItemRefBase::~TViewItemRefBase()
{
    if (FPrev)
        FPrev->FNext = FNext;
    else if (RefsHead == this)
        RefsHead = FNext;
    if (FNext)
        FNext->FPrev = FPrev;
}

TViewItemRefBase* TViewItemRefBase::Head()
{
    return RefsHead;
}

bool TViewItemRefBase::ItemEnds(const TGrxItem* Gone)
{
    if (!RefsHead && ViewsThread().load() == std::thread::id{})
        return false;
    if (!OnViewsThread())
        return false;
    for (TViewItemRefBase* r = RefsHead; r; r = r->FNext)
        if (r->FItem == Gone)
            r->FItem = nullptr;
    return true;
}

namespace {

// The thread that loads the program's code (its main thread, which makes the
// windows) shows the views: taken here, before a worker that computes sections
// could end a scratch item first and take the registry for itself, leaving
// every view of the main thread untold for the rest of the run.
[[maybe_unused]] const bool LoadingThreadShowsTheViews = TViewItemRefBase::OnViewsThread();

}  // namespace

}  // namespace vialtro
