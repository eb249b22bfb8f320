// The program's own pointer list with a fixed room once allocated (the states' touch rectangles, the particle
// manager's groups and each group's emitters).
#pragma once

#include <cstdint>
#include <memory>
#include <new>

// A growable list of pointers with a fixed room once allocated. It owns the pointer array only, never what the
// pointers point at.
template <typename T, typename ARG = T>
class TIArray {
public:
    TIArray() = default;
    TIArray(const TIArray&) = delete;
    TIArray& operator=(const TIArray&) = delete;

    // n > 0: allocates exactly n slots when there is no array yet (true), or, with an array, allocates nothing and
    // is true only when the room is already n or more. n = 0 frees the array and empties the list.
    bool Resize(int n) {
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            m_data.reset();
            m_capacity = 0;
            m_count = 0;
            return true;
        }
        if (m_data) {
            return m_capacity >= n;
        }
        m_data.reset(new (std::nothrow) T[static_cast<size_t>(n)]);
        if (!m_data) {
            return false;
        }
        for (int i = 0; i < n; ++i) {
            m_data[i] = T{};
        }
        m_capacity = n;
        return true;
    }

    // Appends; a list with no array yet gets count + count / 2 + 1 slots. False when the room is used up.
    bool Add(ARG item) {
        if (!m_data && !Resize(m_count + m_count / 2 + 1)) {
            return false;
        }
        if (m_count >= m_capacity) {
            return false;
        }
        m_data[m_count++] = item;
        return true;
    }

    // Closes the gap, keeping the order.
    void RemoveAt(int i) {
        if (i < 0 || i >= m_count) {
            return;
        }
        for (int j = i; j + 1 < m_count; ++j) {
            m_data[j] = m_data[j + 1];
        }
        m_data[--m_count] = T{};
    }

    void Clear() {
        for (int i = 0; i < m_count; ++i) {
            m_data[i] = T{};
        }
        m_count = 0;
    }

    T& operator[](int i) { return m_data[i]; }
    const T& operator[](int i) const { return m_data[i]; }
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    bool IsAllocated() const { return static_cast<bool>(m_data); }

private:
    std::unique_ptr<T[]> m_data;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
};
