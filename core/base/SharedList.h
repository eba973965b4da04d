#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pelorin {

// A list of values whose copies share their elements. The elements are kept in chunks of at most
// `chunkSize`, each chunk and the table of chunks held through shared pointers: copying the list
// costs one pointer whatever its length, and changing an element, adding one at the end or
// removing one copies only the chunk it lies in and the table (about one pointer per 64
// elements). A list changes a chunk or its table in place only while it alone holds it, so a
// copy handed to another thread stays as it was while the original changes. Equality skips the
// chunks both lists share. Iterators read; every change goes through the list and, as with a
// vector, invalidates them.
template <class T> class SharedList {
    using Chunk = std::vector<T>;
    using Chunks = std::vector<std::shared_ptr<Chunk>>;

public:
    static constexpr std::size_t chunkSize = 64;

    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;

    class const_iterator {
    public:
        using iterator_concept = std::bidirectional_iterator_tag;
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;

        reference operator*() const { return (*(*chunks_)[chunk_])[offset_]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (++offset_ == (*chunks_)[chunk_]->size()) {
                ++chunk_;
                offset_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator& operator--() {
            if (offset_ == 0)
                offset_ = (*chunks_)[--chunk_]->size();
            --offset_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.chunk_ == b.chunk_ && a.offset_ == b.offset_;
        }

    private:
        friend class SharedList;
        const_iterator(const Chunks* chunks, std::size_t chunk, std::size_t offset)
            : chunks_(chunks), chunk_(chunk), offset_(offset) {}

        const Chunks* chunks_ = nullptr;
        std::size_t chunk_ = 0;
        std::size_t offset_ = 0;
    };
    using iterator = const_iterator;

    SharedList() = default;
    SharedList(std::vector<T> values) { // NOLINT: implicit, as a list is assigned a vector
        if (values.empty())
            return;
        spine_ = std::make_shared<Spine>();
        spine_->size = values.size();
        spine_->chunks.reserve((values.size() + chunkSize - 1) / chunkSize);
        for (std::size_t first = 0; first < values.size(); first += chunkSize) {
            const std::size_t last = std::min(values.size(), first + chunkSize);
            auto chunk = std::make_shared<Chunk>();
            chunk->reserve(chunkSize);
            std::move(values.begin() + static_cast<std::ptrdiff_t>(first),
                      values.begin() + static_cast<std::ptrdiff_t>(last),
                      std::back_inserter(*chunk));
            spine_->chunks.push_back(std::move(chunk));
        }
    }
    SharedList(std::initializer_list<T> values) : SharedList(std::vector<T>(values)) {}

    std::size_t size() const { return spine_ ? spine_->size : 0; }
    bool empty() const { return !spine_; }

    const_iterator begin() const { return {spine_ ? &spine_->chunks : nullptr, 0, 0}; }
    const_iterator end() const {
        return spine_ ? const_iterator(&spine_->chunks, spine_->chunks.size(), 0)
                      : const_iterator();
    }

    // The element at `index`, found by walking the table of chunks; std::out_of_range past the
    // end.
    const T& operator[](std::size_t index) const {
        if (spine_)
            for (const std::shared_ptr<Chunk>& chunk : spine_->chunks) {
                if (index < chunk->size())
                    return (*chunk)[index];
                index -= chunk->size();
            }
        throw std::out_of_range("No element at that index of the list.");
    }
    const T& front() const { return spine_->chunks.front()->front(); }
    const T& back() const { return spine_->chunks.back()->back(); }

    std::vector<T> toVector() const { return {begin(), end()}; }

    void clear() { spine_.reset(); }

    void push_back(T value) {
        Spine& spine = ownSpine();
        if (spine.chunks.empty() || spine.chunks.back()->size() >= chunkSize) {
            auto chunk = std::make_shared<Chunk>();
            chunk->reserve(chunkSize);
            chunk->push_back(std::move(value));
            spine.chunks.push_back(std::move(chunk));
        } else {
            ownChunk(spine, spine.chunks.size() - 1).push_back(std::move(value));
        }
        ++spine.size;
    }

    // Puts `value` in place of the element at `position`.
    void replace(const_iterator position, T value) {
        Spine& spine = ownSpine();
        ownChunk(spine, position.chunk_)[position.offset_] = std::move(value);
    }

    // Removes the element at `position`; answers the position of the element after it.
    const_iterator erase(const_iterator position) {
        std::size_t chunk = position.chunk_;
        std::size_t offset = position.offset_;
        Spine& spine = ownSpine();
        Chunk& values = ownChunk(spine, chunk);
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(offset));
        if (--spine.size == 0) {
            spine_.reset();
            return end();
        }
        if (values.empty()) {
            spine.chunks.erase(spine.chunks.begin() + static_cast<std::ptrdiff_t>(chunk));
            return {&spine.chunks, chunk, 0};
        }
        joinNext(spine, chunk);
        if (offset == spine.chunks[chunk]->size())
            return {&spine.chunks, chunk + 1, 0};
        return {&spine.chunks, chunk, offset};
    }

    // Removes every element for which `removed` answers true, asking once for each; answers how
    // many went. Chunks without such an element stay shared.
    template <class Predicate> friend std::size_t erase_if(SharedList& list, Predicate removed) {
        if (!list.spine_)
            return 0;
        std::size_t count = 0;
        for (std::size_t chunk = 0; chunk < list.spine_->chunks.size();) {
            const Chunk& seen = *list.spine_->chunks[chunk];
            const auto first = std::find_if(seen.begin(), seen.end(), removed);
            if (first == seen.end()) {
                ++chunk;
                continue;
            }
            const auto offset = first - seen.begin();
            Spine& spine = list.ownSpine();
            Chunk& values = list.ownChunk(spine, chunk);
            const auto kept = std::remove_if(values.begin() + offset + 1, values.end(), removed);
            const auto tail = std::move(values.begin() + offset + 1, kept, values.begin() + offset);
            count += static_cast<std::size_t>(values.end() - tail);
            values.erase(tail, values.end());
            if (values.empty())
                spine.chunks.erase(spine.chunks.begin() + static_cast<std::ptrdiff_t>(chunk));
            else
                ++chunk;
        }
        list.spine_->size -= count;
        if (list.spine_->size == 0)
            list.spine_.reset();
        return count;
    }

    // Calls `visit` with each element of either list that lies in a chunk the other list does
    // not hold. Whatever one list holds and the other does not is among them; every other
    // element is one the two lists share. A list and an edited copy of it differ in a few
    // chunks, so this costs what the edits changed.
    template <class Visit> void forEachUnshared(const SharedList& other, Visit visit) const {
        if (spine_ == other.spine_)
            return;
        const auto chunksOf = [](const SharedList& list) {
            std::unordered_set<const Chunk*> chunks;
            if (list.spine_)
                for (const std::shared_ptr<Chunk>& chunk : list.spine_->chunks)
                    chunks.insert(chunk.get());
            return chunks;
        };
        const auto visitMissing = [&](const SharedList& list,
                                      const std::unordered_set<const Chunk*>& held) {
            if (list.spine_)
                for (const std::shared_ptr<Chunk>& chunk : list.spine_->chunks)
                    if (!held.contains(chunk.get()))
                        for (const T& element : *chunk)
                            visit(element);
        };
        visitMissing(*this, chunksOf(other));
        visitMissing(other, chunksOf(*this));
    }

    // Element by element in order; chunks both lists hold are equal without a look.
    friend bool operator==(const SharedList& a, const SharedList& b) {
        if (a.spine_ == b.spine_)
            return true;
        if (a.size() != b.size())
            return false;
        const Chunks& left = a.spine_->chunks;
        const Chunks& right = b.spine_->chunks;
        std::size_t i = 0, j = 0, x = 0, y = 0;
        while (i < left.size()) {
            if (x == 0 && y == 0 && left[i] == right[j]) {
                ++i;
                ++j;
                continue;
            }
            if (!((*left[i])[x] == (*right[j])[y]))
                return false;
            if (++x == left[i]->size()) {
                ++i;
                x = 0;
            }
            if (++y == right[j]->size()) {
                ++j;
                y = 0;
            }
        }
        return true;
    }

private:
    // The chunks in order, none of them empty, and how many elements they hold.
    struct Spine {
        Chunks chunks;
        std::size_t size = 0;
    };

    // True when this holder is the only one, so what it points at may change in place. The fence
    // orders the change after everything another thread did with the value before it let its
    // share go.
    template <class Held> static bool alone(const std::shared_ptr<Held>& held) {
        if (held.use_count() != 1)
            return false;
        std::atomic_thread_fence(std::memory_order_acquire);
        return true;
    }

    Spine& ownSpine() {
        if (!spine_)
            spine_ = std::make_shared<Spine>();
        else if (!alone(spine_))
            spine_ = std::make_shared<Spine>(*spine_);
        return *spine_;
    }

    static Chunk& ownChunk(Spine& spine, std::size_t index) {
        std::shared_ptr<Chunk>& chunk = spine.chunks[index];
        if (!alone(chunk)) {
            auto copy = std::make_shared<Chunk>();
            copy->reserve(chunkSize);
            copy->assign(chunk->begin(), chunk->end());
            chunk = std::move(copy);
        }
        return *chunk;
    }

    // A chunk that has shrunk below a quarter takes in the chunk after it when both fit in one,
    // so that removals do not leave the table long and its chunks nearly empty.
    static void joinNext(Spine& spine, std::size_t index) {
        if (index + 1 >= spine.chunks.size() || spine.chunks[index]->size() >= chunkSize / 4 ||
            spine.chunks[index]->size() + spine.chunks[index + 1]->size() > chunkSize)
            return;
        Chunk& values = ownChunk(spine, index);
        const Chunk& next = *spine.chunks[index + 1];
        values.insert(values.end(), next.begin(), next.end());
        spine.chunks.erase(spine.chunks.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }

    std::shared_ptr<Spine> spine_; // null for the empty list
};

} // namespace pelorin
