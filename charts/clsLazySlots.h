#pragma once
// A fixed number of slots whose memory is taken at the first write, so a
// chart that never gets a point costs nothing but its bookkeeping. Until
// then every slot reads as a value-initialised T.
#include <cstddef>
#include <vector>

template <class T>
class clsLazySlots {
 public:
  explicit clsLazySlots(std::size_t count) : m_count(count) {}

  std::size_t size() const { return m_count; }
  bool Allocated() const { return !m_slots.empty(); }

  T& operator[](std::size_t k) {
    if (m_slots.empty()) m_slots.resize(m_count);
    return m_slots[k];
  }
  const T& operator[](std::size_t k) const { return m_slots.empty() ? Unwritten() : m_slots[k]; }

  // Every slot reads as unwritten again and the memory goes back.
  void Release() { std::vector<T>().swap(m_slots); }

  // Becomes a slot-for-slot copy of other, allocating only when other holds
  // written slots.
  void CopyFrom(const clsLazySlots& other) {
    if (this == &other) return;
    m_count = other.m_count;
    if (!other.Allocated()) {
      Release();
      return;
    }
    m_slots = other.m_slots;
  }

 private:
  static const T& Unwritten() {
    static const T value{};
    return value;
  }

  std::size_t m_count;
  std::vector<T> m_slots;
};
