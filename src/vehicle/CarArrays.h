// The game's thin containers over the standard ones: StaticArray (a sized array that Resize empties and
// refills with fresh elements) and CMultiArray (two borrowed arrays seen as one index range: the race cars
// first, then the police cars).
#pragma once

#include <cstdint>
#include <vector>

template <class T>
class StaticArray {
public:
    // Drops every element and makes n new ones, each in its start state.
    void Resize(int32_t n) {
        m_items.clear();
        m_items.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    int32_t Size() const { return static_cast<int32_t>(m_items.size()); }
    T& operator[](int32_t i) { return m_items[static_cast<size_t>(i)]; }
    const T& operator[](int32_t i) const { return m_items[static_cast<size_t>(i)]; }
    T* begin() { return m_items.data(); }
    T* end() { return m_items.data() + m_items.size(); }

private:
    std::vector<T> m_items;
};

template <class T>
class CMultiArray {
public:
    CMultiArray() = default;
    // Borrows both ranges; either may be empty.
    CMultiArray(T* first, int32_t firstCount, T* second, int32_t secondCount)
        : m_first(first), m_firstCount(firstCount), m_second(second), m_secondCount(secondCount) {}

    int32_t Size() const { return m_firstCount + m_secondCount; }
    int32_t FirstCount() const { return m_firstCount; }
    T& operator[](int32_t i) const { return i < m_firstCount ? m_first[i] : m_second[i - m_firstCount]; }

private:
    T* m_first = nullptr;
    int32_t m_firstCount = 0;
    T* m_second = nullptr;
    int32_t m_secondCount = 0;
};
