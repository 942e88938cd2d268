#pragma once
// A fixed number of slots kept in blocks of 4096 whose memory is taken at
// the first write into each, so a chart that never gets a point costs
// nothing but its bookkeeping. Until then every slot reads as a
// value-initialised T.
//
// A copy shares the blocks and a block is copied only when one side writes
// into it while the other still holds it: taking a copy of a full ring (the
// Smith chart's replay does, of four rings of 3.2 MB) costs a few pointers,
// and the memory is taken as the writer moves on. A write into a block this
// side already wrote since the last copy goes straight to it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class clsLazySlots {
 public:
  static constexpr std::size_t BlockShift = 12;
  static constexpr std::size_t BlockSlots = std::size_t(1) << BlockShift;

  explicit clsLazySlots(std::size_t count) : m_count(count) {}
  clsLazySlots(const clsLazySlots& other) : m_count(other.m_count) { CopyFrom(other); }
  clsLazySlots& operator=(const clsLazySlots& other) {
    CopyFrom(other);
    return *this;
  }
  clsLazySlots(clsLazySlots&&) noexcept = default;
  clsLazySlots& operator=(clsLazySlots&&) noexcept = default;

  std::size_t size() const { return m_count; }
  // True once any slot has been written (or copied in) since the last
  // Release.
  bool Allocated() const { return !m_blocks.empty(); }

  // A slot to write: its block is taken now, or copied when another
  // clsLazySlots still shares it.
  T& operator[](std::size_t k) {
    const std::size_t b = k >> BlockShift;
    if (b < m_own.size() && m_own[b]) return m_data[b][k & Mask];
    return WritableSlot(k);
  }
  const T& operator[](std::size_t k) const {
    if (m_data.empty()) return Unwritten();
    const T* block = m_data[k >> BlockShift];
    return block ? block[k & Mask] : Unwritten();
  }

  // Every slot reads as unwritten again; blocks nobody else shares go back.
  void Release() {
    std::vector<std::shared_ptr<Block>>().swap(m_blocks);
    std::vector<T*>().swap(m_data);
    std::vector<char>().swap(m_own);
  }

  // Becomes a slot-for-slot copy of other, sharing its blocks until either
  // side writes into one.
  void CopyFrom(const clsLazySlots& other) {
    if (this == &other) return;
    m_count = other.m_count;
    m_blocks = other.m_blocks;
    m_data = other.m_data;
    m_own.assign(m_blocks.size(), 0);
    std::fill(other.m_own.begin(), other.m_own.end(), char(0));
  }

 private:
  using Block = std::array<T, BlockSlots>;
  static constexpr std::size_t Mask = BlockSlots - 1;

  T& WritableSlot(std::size_t k) {
    if (m_blocks.empty()) {
      const std::size_t n = (m_count + BlockSlots - 1) >> BlockShift;
      m_blocks.resize(n);
      m_data.assign(n, nullptr);
      m_own.assign(n, 0);
    }
    const std::size_t b = k >> BlockShift;
    std::shared_ptr<Block>& block = m_blocks[b];
    if (!block)
      block = std::make_shared<Block>();
    else if (block.use_count() > 1)
      block = std::make_shared<Block>(*block);
    m_data[b] = block->data();
    m_own[b] = 1;
    return m_data[b][k & Mask];
  }

  static const T& Unwritten() {
    static const T value{};
    return value;
  }

  std::size_t m_count;
  std::vector<std::shared_ptr<Block>> m_blocks;
  std::vector<T*> m_data;         // each block's slots, nullptr until written
  mutable std::vector<char> m_own;  // 1: written here since the last copy, so held alone
};
