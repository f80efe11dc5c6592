#pragma once

#include "dyna_memory.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

// Growable array of plain records stored back to back in one zero-filled
// block, walked through a cursor. The creator may hand over the address of one
// of its own record pointers (the external cursor); the array keeps that
// variable pointing at its current record.
//
// Storage grows and shrinks in steps of `buffersize` records. When a block
// cannot be obtained the failure is reported, the array stays exactly as it was
// and the operation returns its failure value (null or false).
//
// Walking protocol: First(), then loop while WhileNext(); inside the loop
// aobjnr - 1 is the index of the current record.
template <typename T> class TDynaArray {
    static_assert(std::is_trivially_copyable_v<T>, "records are moved as raw bytes");

public:
    explicit TDynaArray(T** typpoi = nullptr) : outeraobj(typpoi) {}
    ~TDynaArray() { dyna::ReleaseBlock(poi); }

    TDynaArray(const TDynaArray&) = delete;
    TDynaArray& operator=(const TDynaArray&) = delete;

    // The external cursor slot; when set, every cursor change is written there.
    T** outeraobj = nullptr;
    // The current record, or null.
    T* aobj = nullptr;
    // Index belonging to the cursor; -1 when there is no current record. During
    // a WhileNext walk it is one past the current record.
    std::int32_t aobjnr = -1;
    // Allocation step in records; the owner may raise it before filling.
    std::uint32_t buffersize = 100;

    std::uint32_t count() const { return count_; }
    std::size_t amemsize() const { return amemsize_; }
    static constexpr std::uint32_t size = sizeof(T);
    const T* data() const { return poi; }

    // Sets the cursor to record index and returns it. The index must be valid.
    T* GetObject(std::int32_t index) {
        assert(index >= 0 && static_cast<std::uint32_t>(index) < count_);
        SetCursor(index);
        return aobj;
    }
    T* items(std::int32_t index) { return GetObject(index); }

    // Read access that leaves the cursor alone, for code that must not disturb a
    // walk in progress.
    const T& at(std::uint32_t index) const {
        assert(index < count_);
        return poi[index];
    }
    T& at(std::uint32_t index) {
        assert(index < count_);
        return poi[index];
    }

    // Appends an all-zero record and makes it current; null when out of memory.
    T* Add() {
        if (count_ == std::numeric_limits<std::int32_t>::max())
            return nullptr;
        if (!AllocMoreMem(count_ + 1))
            return nullptr;
        ++count_;
        std::memset(static_cast<void*>(&poi[count_ - 1]), 0, sizeof(T));
        SetCursor(static_cast<std::int32_t>(count_ - 1));
        return aobj;
    }

    // Inserts an all-zero record at nr (nr == count appends) and makes it
    // current; null for nr outside 0 … count or when out of memory.
    T* Insert(std::int32_t nr) {
        if (nr < 0 || static_cast<std::uint32_t>(nr) > count_)
            return nullptr;
        if (count_ == std::numeric_limits<std::int32_t>::max())
            return nullptr;
        if (!AllocMoreMem(count_ + 1))
            return nullptr;
        ++count_;
        std::memmove(static_cast<void*>(&poi[nr + 1]), &poi[nr], (count_ - 1 - nr) * sizeof(T));
        std::memset(static_cast<void*>(&poi[nr]), 0, sizeof(T));
        SetCursor(nr);
        return aobj;
    }

    // Removes record nr and clears the cursor. Returns false when nr is out of
    // range or when the smaller block could not be obtained (nothing changes).
    bool Delete(std::int32_t nr) {
        if (nr < 0 || static_cast<std::uint32_t>(nr) >= count_)
            return false;
        const std::uint32_t newCount = count_ - 1;
        const std::size_t required = RequiredBytes(newCount);
        T* smaller = nullptr;
        if (newCount > 0 && required != amemsize_) {
            smaller = static_cast<T*>(dyna::AllocateZeroedBlock(required));
            if (!smaller) {
                dyna::ReportFailure("Error 3 while trying to allocate " + std::to_string(required) +
                                    " bytes of RAM. Not enough memory.");
                return false;
            }
        }
        for (std::uint32_t i = nr; i < newCount; ++i)
            std::memcpy(static_cast<void*>(&poi[i]), &poi[i + 1], sizeof(T));
        count_ = newCount;
        AllocLessMem(smaller, required);
        ClearCursor();
        return true;
    }

    // Swaps two records; afterwards the cursor is on nr2.
    void Change(std::int32_t nr1, std::int32_t nr2) {
        if (nr1 < 0 || nr2 < 0 || static_cast<std::uint32_t>(nr1) >= count_ ||
            static_cast<std::uint32_t>(nr2) >= count_)
            return;
        T temp;
        std::memcpy(static_cast<void*>(&temp), &poi[nr1], sizeof(T));
        std::memcpy(static_cast<void*>(&poi[nr1]), &poi[nr2], sizeof(T));
        std::memcpy(static_cast<void*>(&poi[nr2]), &temp, sizeof(T));
        SetCursor(nr2);
    }

    // Exchanges the records (and allocation steps) of two arrays; each keeps
    // its own external cursor slot, and both cursors are cleared.
    void Swap(TDynaArray& other) {
        std::swap(poi, other.poi);
        std::swap(count_, other.count_);
        std::swap(amemsize_, other.amemsize_);
        std::swap(buffersize, other.buffersize);
        ClearCursor();
        other.ClearCursor();
    }

    void Clear() {
        count_ = 0;
        dyna::ReleaseBlock(poi);
        poi = nullptr;
        amemsize_ = 0;
        ClearCursor();
    }

    void First() {
        if (count_ > 0)
            SetCursor(0);
    }

    bool Next() {
        if (count_ == 0 || aobjnr < -1 || aobjnr >= static_cast<std::int64_t>(count_) - 1)
            return false;
        SetCursor(aobjnr + 1);
        return true;
    }

    bool WhileNext() {
        if (count_ == 0 || aobjnr < 0 || aobjnr > static_cast<std::int64_t>(count_) - 1)
            return false;
        SetCursor(aobjnr);
        ++aobjnr;
        return true;
    }

private:
    T* poi = nullptr;
    std::uint32_t count_ = 0;
    std::size_t amemsize_ = 0;

    // Bytes of the block for n records: whole steps of buffersize records. The
    // product is formed in 64 bits so that no count can wrap it around.
    std::size_t RequiredBytes(std::uint32_t n) const {
        if (n == 0)
            return 0;
        const std::uint64_t step = buffersize == 0 ? 1 : buffersize;
        return static_cast<std::size_t>(((n - 1) / step + 1) * step * sizeof(T));
    }

    // Makes room for newCount records; false (reported) when out of memory.
    bool AllocMoreMem(std::uint32_t newCount) {
        const std::size_t required = RequiredBytes(newCount);
        if (amemsize_ == required)
            return true;
        T* block = static_cast<T*>(dyna::AllocateZeroedBlock(required));
        if (!block) {
            if (!poi)
                dyna::ReportFailure("Error 1 while trying to allocate " + std::to_string(required) +
                                    " bytes of RAM. Not enough memory.");
            else
                dyna::ReportFailure("Error 2 while trying to allocate " + std::to_string(required) +
                                    " bytes of RAM. Not enough memory." +
                                    std::to_string(dyna::LastSystemError()));
            return false;
        }
        if (poi) {
            std::memcpy(static_cast<void*>(block), poi,
                        amemsize_ < required ? amemsize_ : required);
            dyna::ReleaseBlock(poi);
        }
        poi = block;
        amemsize_ = required;
        return true;
    }

    // Takes the block prepared by Delete (or releases everything when empty).
    void AllocLessMem(T* smaller, std::size_t required) {
        if (count_ == 0) {
            dyna::ReleaseBlock(poi);
            poi = nullptr;
            amemsize_ = 0;
            return;
        }
        if (!smaller)
            return;
        std::memcpy(static_cast<void*>(smaller), poi, required);
        dyna::ReleaseBlock(poi);
        poi = smaller;
        amemsize_ = required;
    }

    void SetCursor(std::int32_t index) {
        aobjnr = index;
        aobj = &poi[index];
        if (outeraobj)
            *outeraobj = aobj;
    }

    void ClearCursor() {
        aobjnr = -1;
        aobj = nullptr;
        if (outeraobj)
            *outeraobj = nullptr;
    }
};
