/*
 * Keeps nodes in a doubly linked chain with a first, a last and a count, where each node records
 * the list that owns it. Nodes enter through LinkAfter and leave through Unlink, which keep the
 * ends, the count and the owner in step. CircularTransform, Reverse and Sort only rewrite links,
 * since membership does not change. Operations given a node of the list check its owner before
 * changing anything.
 */
#include "parcels/kernel/double_list.h"

#include <utility>

namespace vialtro::parcels {

void TDoubleList::Own(const TDoubleListNode* Node) const
{
    if (!Node || Node->fOwner != this)
        throw EVialtroError("The node is not in this list");
}

// Clears the node's own links, so a caller walking the list must fetch the next node first. With
// no owner left, the node can be linked again.
void TDoubleList::Unlink(TDoubleListNode* Node)
{
    if (Node->fPrev)
        Node->fPrev->fNext = Node->fNext;
    else
        fFirst = Node->fNext;
    if (Node->fNext)
        Node->fNext->fPrev = Node->fPrev;
    else
        fLast = Node->fPrev;
    Node->fPrev = nullptr;
    Node->fNext = nullptr;
    Node->fOwner = nullptr;
    --fCount;
}

// A null Target means the front of the list. The node takes over its neighbour's link before that
// link is overwritten; otherwise the rest of the chain would be lost.
void TDoubleList::LinkAfter(TDoubleListNode* Node, TDoubleListNode* Target)
{
    Node->fOwner = this;
    Node->fPrev = Target;
    Node->fNext = Target ? Target->fNext : fFirst;
    if (Node->fNext)
        Node->fNext->fPrev = Node;
    else
        fLast = Node;
    if (Target)
        Target->fNext = Node;
    else
        fFirst = Node;
    ++fCount;
}

// A null Target means the end. If Target is the first node its fPrev is null, which LinkAfter
// reads as the front.
void TDoubleList::LinkBefore(TDoubleListNode* Node, TDoubleListNode* Target)
{
    if (Target)
        LinkAfter(Node, Target->fPrev);
    else
        LinkAfter(Node, fLast);
}

TDoubleListNode* TDoubleList::AddAfter(TDoubleListNode* Node)
{
    // Checked before the allocation, so a foreign node throws without leaving an unlinked new one
    // behind.
    Own(Node);
    TDoubleListNode* n = fClass.Allocate();
    LinkAfter(n, Node);
    return n;
}

TDoubleListNode* TDoubleList::AddAfterLast()
{
    TDoubleListNode* n = fClass.Allocate();
    LinkAfter(n, fLast);
    return n;
}

TDoubleListNode* TDoubleList::AddBefore(TDoubleListNode* Node)
{
    Own(Node);
    TDoubleListNode* n = fClass.Allocate();
    LinkAfter(n, Node->fPrev);
    return n;
}

TDoubleListNode* TDoubleList::AddBeforeFirst()
{
    TDoubleListNode* n = fClass.Allocate();
    LinkAfter(n, nullptr);
    return n;
}

void TDoubleList::AttachAfterLast(TDoubleListNode* Node)
{
    if (!Node || Node->fOwner)
        throw EVialtroError("The node belongs to a list");
    LinkAfter(Node, fLast);
}

// Removes A to B, both included, and returns how many. With Dispose false the nodes are only
// detached and the caller has to keep track of them.
int32_t TDoubleList::DeleteRange(TDoubleListNode* A, TDoubleListNode* B, bool Dispose)
{
    Own(A);
    Own(B);
    int32_t n = 1;
    // Counts before removing: in a b c d the range b to d gives 3, while d to b runs off the end
    // and throws with the list still whole.
    for (const TDoubleListNode* p = A; p != B; p = p->fNext, ++n)
        if (!p->fNext)
            throw EVialtroError("The end of the range lies before its start");
    TDoubleListNode* p = A;
    for (int32_t i = 0; i < n; ++i) {
        TDoubleListNode* next = p->fNext;
        Unlink(p);
        if (Dispose)
            fClass.Dispose(p);
        p = next;
    }
    return n;
}

// The test is needed because DeleteRange refuses a null node.
int32_t TDoubleList::Clear() { return fFirst ? DeleteRange(fFirst, fLast, true) : 0; }

void TDoubleList::CircularTransform(TDoubleListNode* NewFirst)
{
    if (!fFirst)
        return;
    Own(NewFirst);
    if (NewFirst == fFirst)
        return;
    // Closes the chain into a ring and then cuts it before NewFirst, so a b c d with c as the new
    // first becomes c d a b.
    fLast->fNext = fFirst;
    fFirst->fPrev = fLast;
    fLast = NewFirst->fPrev;
    fLast->fNext = nullptr;
    NewFirst->fPrev = nullptr;
    fFirst = NewFirst;
}

void TDoubleList::Reverse()
{
    for (TDoubleListNode* p = fFirst; p;) {
        TDoubleListNode* next = p->fNext;
        p->fNext = p->fPrev;
        p->fPrev = next;
        p = next;
    }
    std::swap(fFirst, fLast);
}

TDoubleListNode* TDoubleList::MoveAfter(TDoubleListNode* Node, TDoubleListNode* Target)
{
    Own(Node);
    Own(Target);
    // Unlinking the node would clear the links of its own target, so this case must return early.
    if (Node == Target)
        return Node;
    Unlink(Node);
    LinkAfter(Node, Target);
    return Node;
}

TDoubleListNode* TDoubleList::MoveBeforeFirst(TDoubleListNode* Node)
{
    Own(Node);
    Unlink(Node);
    LinkAfter(Node, nullptr);
    return Node;
}

TDoubleListNode* TDoubleList::MoveBefore(TDoubleListNode* Node, TDoubleListNode* Target)
{
    Own(Node);
    Own(Target);
    if (Node == Target)
        return Node;
    Unlink(Node);
    LinkBefore(Node, Target);
    return Node;
}

void TDoubleList::Sort()
{
    if (fCount < 2)
        return;
    // Bottom-up merge of runs along the next links; a node of the right run
    // goes first only when it orders strictly before the left one.
    TDoubleListNode* head = fFirst;
    // For five nodes the passes use widths 1, 2 and 4. The 64-bit width cannot overflow when
    // doubled past a 32-bit count.
    for (int64_t width = 1; width < fCount; width *= 2) {
        TDoubleListNode* rest = head;
        TDoubleListNode* tail = nullptr;
        head = nullptr;
        while (rest) {
            TDoubleListNode* left = rest;
            TDoubleListNode* p = left;
            for (int64_t i = 1; i < width && p->fNext; ++i)
                p = p->fNext;
            TDoubleListNode* right = p->fNext;
            // Cuts the left run off so that its end shows as null in the merge; the right run is
            // cut the same way below.
            p->fNext = nullptr;
            p = right;
            for (int64_t i = 1; i < width && p && p->fNext; ++i)
                p = p->fNext;
            if (p) {
                rest = p->fNext;
                p->fNext = nullptr;
            } else {
                rest = nullptr;
            }
            while (left || right) {
                TDoubleListNode* take = nullptr;
                // Only a Compare result of exactly 1 lets the right node go first, so equal nodes
                // keep their order.
                if (!right || (left && Compare(left, right) != 1)) {
                    take = left;
                    left = left->fNext;
                } else {
                    take = right;
                    right = right->fNext;
                }
                if (tail)
                    tail->fNext = take;
                else
                    head = take;
                tail = take;
            }
            tail->fNext = nullptr;
        }
    }
    fFirst = head;
    // The merge maintained only the next links, so the back links and the last node are rebuilt
    // here.
    TDoubleListNode* prev = nullptr;
    for (TDoubleListNode* p = head; p; p = p->fNext) {
        p->fPrev = prev;
        prev = p;
    }
    fLast = prev;
}

int32_t TDoubleList::IndexOf(const TDoubleListNode* ANode) const
{
    if (!ANode || ANode->fOwner != this)
        return -1;
    int32_t i = 0;
    for (const TDoubleListNode* p = fFirst; p; p = p->fNext, ++i)
        if (p == ANode)
            return i;
    return -1;
}

// Counts from 0 along the chain; a negative position or one past the end gives null.
TDoubleListNode* TDoubleList::Item(int32_t Pos) const
{
    if (Pos < 0)
        return nullptr;
    TDoubleListNode* p = fFirst;
    for (int32_t i = 0; p && i < Pos; ++i)
        p = p->fNext;
    return p;
}

}  // namespace vialtro::parcels
