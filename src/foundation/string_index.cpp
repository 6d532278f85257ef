/*
 * Defines the ordered index's members and instantiates it for its two entry types only. A Position
 * records an iterator with its owner and the change count; each insertion, replacement or removal
 * that succeeds raises the count, so a walk begun earlier ends instead of following a freed node.
 */
#include "foundation/string_index.h"

#include <iterator>

template <class Data>
void SIndexV_t<Data>::PlacePosition(Position& where, typename Map::const_iterator at) const
{
    where.entry_ = at;
    where.owner_ = this;
    where.changeCount_ = changeCount_;
}

template <class Data>
bool SIndexV_t<Data>::Find(Data& view) const
{
    auto at = entries_.find(view.key);
    if (at == entries_.end())
        return false;
    view = ViewOf(at);
    return true;
}

template <class Data>
bool SIndexV_t<Data>::Find(Data& view, Position& where) const
{
    auto at = entries_.find(view.key);
    if (at == entries_.end())
        return false;
    view = ViewOf(at);
    PlacePosition(where, at);
    return true;
}

template <class Data>
bool SIndexV_t<Data>::Insert(const Data& view)
{
    if (!entries_.try_emplace(view.key, Data::Store(view.value)).second)
        return false;
    ++changeCount_;
    return true;
}

template <class Data>
void SIndexV_t<Data>::Replace(const Data& view)
{
    // Keys mostly rise from one call to the next (a reader's new nodes), so the
    // place after the last one is tried before a search of the tree.
    const auto& less = entries_.key_comp();
    auto at = lastPlaced_;
    // With the last placed key 5, the next key 9 and a new key 7: 5 < 7, the step lands on 9, and
    // 9 < 7 is false, so 9 is the lower bound and 7 goes in before it without a search.
    if (at != entries_.end() && less(at->first, view.key)) {
        ++at;
        if (at != entries_.end() && less(at->first, view.key))
            at = entries_.lower_bound(view.key);
    } else {
        at = entries_.lower_bound(view.key);
    }
    // Equal keys overwrite the stored value in place, keeping the node.
    if (at != entries_.end() && !less(view.key, at->first))
        at->second = Data::Store(view.value);
    else
        at = entries_.emplace_hint(at, view.key, Data::Store(view.value));
    lastPlaced_ = at;
    // Counted even for a replaced value, so a walk ends after any Replace; StoredValue changes no
    // count.
    ++changeCount_;
}

template <class Data>
typename Data::Stored* SIndexV_t<Data>::StoredValue(const typename Data::Key& key)
{
    const auto at = entries_.find(key);
    return at == entries_.end() ? nullptr : &at->second;
}

template <class Data>
bool SIndexV_t<Data>::Remove(const Data& view)
{
    auto at = entries_.find(view.key);
    if (at == entries_.end())
        return false;
    // Erasing invalidates only the erased entry's iterator, so the hint is cleared just when it
    // names that one.
    if (at == lastPlaced_)
        lastPlaced_ = entries_.end();
    entries_.erase(at);
    ++changeCount_;
    return true;
}

template <class Data>
bool SIndexV_t<Data>::First(Data& view, Position& where) const
{
    if (entries_.empty())
        return false;
    view = ViewOf(entries_.begin());
    PlacePosition(where, entries_.begin());
    return true;
}

template <class Data>
bool SIndexV_t<Data>::Next(Data& view, Position& where) const
{
    // A position from before the last change may name a removed entry.
    if (where.owner_ != this || where.changeCount_ != changeCount_)
        return false;
    auto at = std::next(where.entry_);
    if (at == entries_.end())
        return false;
    view = ViewOf(at);
    where.entry_ = at;
    return true;
}

template class SIndexV_t<SIndexVI_Data>;
template class SIndexV_t<SIndexIV_Data>;
